// Allocation and release of decoded picture records.
#include "graphics/pic_image.h"

#include <stdlib.h>
#include <string.h>

// Gives decoders a size-checked picture record with zeroed fields and takes it back. Allocation
// clears the record, gets rows from the heap or a sink, and fills in the sizes only once rows
// exist, so a failed call leaves an all-zero record that may still be freed.
int PicSizeAllowed(int64_t width, int64_t height) {
  if (width < 1 || height < 1 || width > PIC_MAX_SIDE || height > PIC_MAX_SIDE) return 0;
  // The 24-bit stride is applied to 8-bit pictures too: at 16384 wide it is 49152 bytes, so 5461
  // rows fit and 5462 do not.
  return uint64_t(PicStride(int32_t(width), 0)) * uint64_t(height) <= PIC_MAX_BYTES;
}

void PicSetGreyPalette(PicImage *image) {
  for (int i = 0; i < 256; ++i) {
    uint8_t *e = image->palette + 4 * i;
    e[0] = e[1] = e[2] = uint8_t(i);
    e[3] = 0;
  }
}

int PicImageAlloc(PicImage *image, int32_t width, int32_t height, int32_t paletted) {
  return PicImageAllocIn(image, width, height, paletted, nullptr);
}

int PicImageAllocIn(PicImage *image, int32_t width, int32_t height, int32_t paletted, const PicRowSink *sink) {
  // Rows the record already held are overwritten here, not freed.
  memset(image, 0, sizeof *image);
  if (!PicSizeAllowed(width, height)) return -1;
  int32_t stride = PicStride(width, paletted);
  if (sink) {
    image->pixels = sink->make(sink->context, width, height, paletted ? 1 : 0, &image->owner);
    // Set only when rows came back, because PicImageFree chooses between the owner's release and
    // free() by this pointer alone.
    if (image->pixels) image->releaseOwner = sink->releaseOwner;
    else image->owner = nullptr;
  } else {
    image->pixels = static_cast<uint8_t *>(calloc(size_t(stride) * size_t(height), 1));
  }
  if (!image->pixels) return -1;
  image->width = width;
  image->height = height;
  image->paletted = paletted ? 1 : 0;
  image->stride = stride;
  PicSetGreyPalette(image);
  return 0;
}

void PicImageFree(PicImage *image) {
  if (image->releaseOwner) image->releaseOwner(image->owner);
  else free(image->pixels);
  memset(image, 0, sizeof *image);
}

void PicPairFree(PicPair *pair) {
  PicImageFree(&pair->colour);
  PicImageFree(&pair->plane);
}
