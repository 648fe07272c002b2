// Fuzz harness: a WAV file's chunk walk up to its data, the formats and fill units,
// and the first units of Microsoft ADPCM data decoded as the stream fill does.
#include <stdint.h>

#include "tests/fuzz/wav_units.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  PlayWavBytes(data, size, 2);
  return 0;
}
