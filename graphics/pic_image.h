// The decoded picture record that every format decoder fills: rows top-down in the
// page layout (stride padded to 4 bytes), 24-bit blue-green-red or 8-bit indices
// with 256 palette entries. Needs no Windows header, so the decoders build natively.
#pragma once
#include <stddef.h>
#include <stdint.h>

// Largest picture a decoder accepts: sides up to 16384 and at most 256 MiB of
// pixel rows, so sizes from outside files can never overflow a 32-bit size.
enum { PIC_MAX_SIDE = 16384 };
const size_t PIC_MAX_BYTES = size_t(256) << 20;

struct PicImage {
  int32_t width;
  int32_t height;
  int32_t paletted;  // 1: 8-bit indices with palette; 0: 24-bit blue, green, red
  int32_t stride;    // bytes per row
  uint8_t *pixels;   // stride * height bytes; null when the record is empty
  uint8_t palette[1024];  // 8-bit pictures: 256 entries blue, green, red, 0
  void *owner;                    // what lent the rows (a page), or null for own memory
  void (*releaseOwner)(void *owner);
};

// Where a decoder puts the rows it allocates. By default they are fresh memory; a
// loader that wants the picture in a page of its own passes a sink that makes the
// page and lends its rows, so the decode lands in the page and nothing is copied.
// make returns zeroed rows of PicStride(width, paletted) bytes, top-down, or null,
// and sets the owner that releaseOwner frees when the record is freed unused.
struct PicRowSink {
  uint8_t *(*make)(void *context, int32_t width, int32_t height, int32_t paletted, void **owner);
  void (*releaseOwner)(void *owner);
  void *context;
};

// A reader's result: the colour picture and the transparency plane (8-bit,
// 0 opaque .. 255 transparent), either of which may be empty.
struct PicPair {
  PicImage colour;
  PicImage plane;
};

inline int32_t PicStride(int32_t width, int32_t paletted) {
  return paletted ? ((width + 3) / 4) * 4 : ((3 * width + 3) / 4) * 4;
}
int PicSizeAllowed(int64_t width, int64_t height);  // 1 when within the limits above
// Allocates the pixel rows (zeroed); the palette starts as the grey ramp. 0 or -1.
int PicImageAlloc(PicImage *image, int32_t width, int32_t height, int32_t paletted);
// The same with the rows from a sink (null: fresh memory).
int PicImageAllocIn(PicImage *image, int32_t width, int32_t height, int32_t paletted, const PicRowSink *sink);
void PicImageFree(PicImage *image);  // leaves an empty record
void PicPairFree(PicPair *pair);
void PicSetGreyPalette(PicImage *image);
