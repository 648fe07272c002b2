// Fuzz harness: JPEG files through libjpeg, the size from the header and the decode.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "graphics/jpeg_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  int32_t w = 0, h = 0;
  int sized = JpegReadSize(data, size, &w, &h);
  PicImage image;
  memset(&image, 0, sizeof image);
  if (JpegDecode(data, size, &image) == 0) {
    if (sized != 0 || image.width != w || image.height != h || !image.pixels) abort();
  }
  PicImageFree(&image);
  return 0;
}
