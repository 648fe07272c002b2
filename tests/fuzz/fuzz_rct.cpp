// Fuzz harness: the engine's own picture formats, ".rct" (24-bit, plain, differential
// and scrambled forms) and ".rc8" (8-bit with palette), each decoder over the same bytes.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "graphics/rct_decode.h"

// A decoded picture must fill exactly its rows.
static void Check(const PicImage &p) {
  if (!p.pixels) return;
  if (p.stride != PicStride(p.width, p.paletted) || !PicSizeAllowed(p.width, p.height)) abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  PicImage image;
  memset(&image, 0, sizeof image);
  char base[RCT_NAME_MAX];
  RctFormOf(data, size);
  if (RctDecode(data, size, &image, base) != RCT_FAILED) Check(image);
  if (strlen(base) >= RCT_NAME_MAX) abort();
  PicImageFree(&image);
  if (Rc8Decode(data, size, &image) == RCT_DECODED) Check(image);
  PicImageFree(&image);
  char name[64], bare[64];
  size_t n = size < sizeof name - 1 ? size : sizeof name - 1;
  memcpy(name, data, n);
  name[n] = 0;
  IsMaskName(name);
  MaskBaseName(name, bare, sizeof bare);
  return 0;
}
