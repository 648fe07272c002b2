// Fuzz harness: BMP files (core and info headers, 8, 24 and 32 bits, either row order).
#include <stdint.h>
#include <stdlib.h>

#include "graphics/bmp_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  PicPair pair = {};
  if (BmpDecode(data, size, &pair) == 0 && !pair.colour.pixels && !pair.plane.pixels) abort();
  PicPairFree(&pair);
  return 0;
}
