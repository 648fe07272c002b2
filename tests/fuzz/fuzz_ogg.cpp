// Fuzz harness: Ogg Vorbis decoding on the low-level libogg and libvorbis calls, as the
// stream engine drives it: an intro file and a loop file (both the input), two counted
// passes, a replacement queued after a few calls, fill-sized requests until the last
// pass is over.
#include <stdint.h>
#include <stdlib.h>

#include "sound/ogg_decoder.h"
#include "tests/fuzz/fuzz_files.h"

enum { CALLS = 24, WANTED = 35280 };

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FuzzFilesClear();
  FuzzFileAdd("a.ogg", data, size);
  FuzzFileAdd("b.ogg", data, size);
  FuzzUseSoundFiles();
  OggStreamDecoder *d = OggStreamOpen("a.ogg", "b.ogg", 0x40000002);
  for (int call = 0; d && call < CALLS; ++call) {
    if (call == 6) OggStreamReplace(d, "b.ogg", "", 0x40000001);
    uint8_t *block = nullptr;
    int32_t n = OggStreamDecode(d, WANTED, &block);
    if (n < 0 || n > 4 * WANTED || (n > 0 && !block)) abort();
    free(block);
    if (d->events & OGG_EVENT_LAST_PASS) break;
  }
  if (d) {
    WaveFormat f;
    OggStreamGetFormat(d, &f);
  }
  OggStreamClose(d);
  FuzzFilesClear();
  return 0;
}
