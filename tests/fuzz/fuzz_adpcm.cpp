// Fuzz harness: Microsoft ADPCM decoding. The input is a "fmt " body (its length in the
// first byte) and the sound data; the harness wraps them in a WAV file, so that only
// formats the chunk walk accepts reach the decoder, as in the engine.
#include <stdint.h>
#include <string.h>

#include <vector>

#include "tests/fuzz/wav_units.h"

static void PutU32(std::vector<uint8_t> &v, uint32_t x) {
  for (int k = 0; k < 4; ++k) v.push_back(uint8_t(x >> (8 * k)));
}

static void PutChunk(std::vector<uint8_t> &v, const char *id, const uint8_t *body, size_t n) {
  v.insert(v.end(), id, id + 4);
  PutU32(v, uint32_t(n));
  v.insert(v.end(), body, body + n);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  size_t fmtSize = data[0] + 18u;  // at least a WAVEFORMATEX
  if (size - 1 < fmtSize) return 0;
  std::vector<uint8_t> fmt(data + 1, data + 1 + fmtSize);
  fmt[0] = WAVE_TAG_MS_ADPCM;
  fmt[1] = 0;
  std::vector<uint8_t> wav;
  const char riff[12] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  wav.insert(wav.end(), riff, riff + 12);
  PutChunk(wav, "fmt ", fmt.data(), fmt.size());
  PutChunk(wav, "data", data + 1 + fmtSize, size - 1 - fmtSize);
  uint8_t *exact = new uint8_t[wav.size()];
  memcpy(exact, wav.data(), wav.size());
  PlayWavBytes(exact, wav.size(), 64);
  delete[] exact;
  return 0;
}
