// libpng glue: memory source, error callback and the row reading. Every failure is
// thrown as its TPngResult and caught here, so nothing but a code leaves the reader.
#include "graphics/png_decode.h"

#include <png.h>
#include <stdlib.h>
#include <string.h>

namespace {

struct PngSource {
  const uint8_t *data;
  size_t size;
  size_t pos;
};

void PngReadData(png_structp png, png_bytep out, size_t length) {
  PngSource *s = static_cast<PngSource *>(png_get_io_ptr(png));
  if (length > s->size - s->pos) png_error(png, "file ends early");
  memcpy(out, s->data + s->pos, length);
  s->pos += length;
}

[[noreturn]] void PngErrorExit(png_structp, png_const_charp) { throw PNG_RESULT_LIBRARY; }
void PngWarningIgnore(png_structp, png_const_charp) {}

struct PngReader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  PngSource source;
  png_uint_32 width = 0, height = 0;
  int hasPlane = 0;
  uint8_t *raw = nullptr;
  ~PngReader() {
    free(raw);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
};

// Creates the structures and reads the header up to the first image data; throws.
void PngOpen(PngReader &r, const uint8_t *data, size_t size) {
  r.source = PngSource{data, size, 0};
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorExit, PngWarningIgnore);
  if (!r.png) throw PNG_RESULT_NO_READ_STRUCT;
  r.info = png_create_info_struct(r.png);
  if (!r.info) throw PNG_RESULT_NO_INFO_STRUCT;
  png_set_read_fn(r.png, &r.source, PngReadData);
  png_set_user_limits(r.png, PIC_MAX_SIDE, PIC_MAX_SIDE);
  png_read_info(r.png, r.info);
  int depth = 0, colourType = 0, interlace = 0;
  png_get_IHDR(r.png, r.info, &r.width, &r.height, &depth, &colourType, &interlace, nullptr, nullptr);
  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY: case PNG_COLOR_TYPE_RGB: case PNG_COLOR_TYPE_PALETTE:
    case PNG_COLOR_TYPE_GRAY_ALPHA: case PNG_COLOR_TYPE_RGB_ALPHA:
      break;
    default:
      throw PNG_RESULT_COLOUR_TYPE;
  }
  if (depth != 8) throw PNG_RESULT_BIT_DEPTH;
  if (interlace != PNG_INTERLACE_NONE && interlace != PNG_INTERLACE_ADAM7) throw PNG_RESULT_INTERLACE;
  if (!PicSizeAllowed(r.width, r.height)) throw PNG_RESULT_LIBRARY;
  r.hasPlane = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(r.png, r.info, PNG_INFO_tRNS);
}

// Blue, green, red, alpha pixels into the colour row and 255 - alpha into the plane row.
void SplitAlphaRow(const uint8_t *raw, uint8_t *colour, uint8_t *plane, png_uint_32 width) {
  for (png_uint_32 x = 0; x < width; ++x, raw += 4, colour += 3) {
    colour[0] = raw[0];
    colour[1] = raw[1];
    colour[2] = raw[2];
    plane[x] = uint8_t(255 - raw[3]);
  }
}

// Lets libpng expand palettes, grey and tRNS to blue-green-red(-alpha) and undo the
// interlacing, then reads the rows into the pair.
void PngReadRows(PngReader &r, PicPair *out, const PicRowSink *colourSink) {
  png_set_bgr(r.png);
  png_set_expand(r.png);  // palette to colour, tRNS to an alpha channel
  png_set_gray_to_rgb(r.png);
  int passes = png_set_interlace_handling(r.png);
  png_read_update_info(r.png, r.info);
  int channels = png_get_channels(r.png, r.info);
  if (channels != (r.hasPlane ? 4 : 3) || png_get_rowbytes(r.png, r.info) != size_t(channels) * r.width)
    throw PNG_RESULT_LIBRARY;
  int32_t w = int32_t(r.width), h = int32_t(r.height);
  if (PicImageAllocIn(&out->colour, w, h, 0, colourSink) != 0) throw PNG_RESULT_LIBRARY;
  if (!r.hasPlane) {
    for (int pass = 0; pass < passes; ++pass)
      for (int32_t y = 0; y < h; ++y) png_read_row(r.png, out->colour.pixels + size_t(y) * out->colour.stride, nullptr);
  } else {
    if (PicImageAlloc(&out->plane, w, h, 1) != 0) throw PNG_RESULT_LIBRARY;
    // Interlaced rows are built up over the passes, so they need the whole picture.
    size_t rowBytes = size_t(4) * r.width;
    r.raw = static_cast<uint8_t *>(malloc(rowBytes * (passes > 1 ? size_t(h) : 1)));
    if (!r.raw) throw PNG_RESULT_LIBRARY;
    for (int pass = 0; pass < passes; ++pass)
      for (int32_t y = 0; y < h; ++y) {
        uint8_t *raw = r.raw + (passes > 1 ? size_t(y) * rowBytes : 0);
        png_read_row(r.png, raw, nullptr);
        if (pass == passes - 1)
          SplitAlphaRow(raw, out->colour.pixels + size_t(y) * out->colour.stride,
                        out->plane.pixels + size_t(y) * out->plane.stride, r.width);
      }
  }
}

}  // namespace

TPngResult PngReadHeader(const uint8_t *data, size_t size, PngSizeInfo *info) {
  memset(info, 0, sizeof *info);
  PngReader r;
  try {
    PngOpen(r, data, size);
  } catch (TPngResult code) {
    return code;
  }
  info->width = int32_t(r.width);
  info->height = int32_t(r.height);
  info->hasPlane = r.hasPlane;
  return PNG_RESULT_OK;
}

TPngResult PngDecode(const uint8_t *data, size_t size, PicPair *out, const PicRowSink *colourSink) {
  memset(out, 0, sizeof *out);
  PngReader r;
  try {
    PngOpen(r, data, size);
    PngReadRows(r, out, colourSink);
  } catch (TPngResult code) {
    PicPairFree(out);
    return code;
  }
  return PNG_RESULT_OK;
}
