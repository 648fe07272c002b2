// Fuzz harness: PNG files through libpng, the header probe and the whole decode, which
// must agree on the size and on whether a transparency plane is made.
#include <stdint.h>
#include <stdlib.h>

#include "graphics/png_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  PngSizeInfo info = {};
  TPngResult probed = PngReadHeader(data, size, &info);
  PicPair pair = {};
  if (PngDecode(data, size, &pair) == PNG_RESULT_OK) {
    if (probed != PNG_RESULT_OK || !pair.colour.pixels) abort();
    if (pair.colour.width != info.width || pair.colour.height != info.height) abort();
    if ((pair.plane.pixels != nullptr) != (info.hasPlane != 0)) abort();
  }
  PicPairFree(&pair);
  return 0;
}
