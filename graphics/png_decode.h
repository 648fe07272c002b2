// PNG reading from a file's bytes through libpng: 8-bit grey, RGB, palette, grey
// with alpha and RGB with alpha, sequential or interlaced, into a 24-bit colour
// picture and, where the file has an alpha channel or tRNS data, a transparency
// plane (255 - alpha; tRNS keys and tables give the alpha libpng expands them to).
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "graphics/pic_image.h"

// The reader's result codes.
enum TPngResult {
  PNG_RESULT_OK = 0,
  PNG_RESULT_NOT_OPENED = 1,
  PNG_RESULT_NO_READ_STRUCT = 2,
  PNG_RESULT_NO_INFO_STRUCT = 3,
  PNG_RESULT_COLOUR_TYPE = 4,   // unsupported colour type
  PNG_RESULT_BIT_DEPTH = 5,     // bit depth other than 8
  PNG_RESULT_INTERLACE = 6,     // unsupported interlace method
  PNG_RESULT_LIBRARY = 7        // error reported by libpng (also: corrupt or too large)
};

struct PngSizeInfo {
  int32_t width;
  int32_t height;
  int32_t hasPlane;  // 1 when the decode makes a transparency plane
};

// The header only: size and whether a plane would be made.
TPngResult PngReadHeader(const uint8_t *data, size_t size, PngSizeInfo *info);
// The whole picture into out (colour always, plane where the file has transparency).
// The colour rows come from colourSink when one is given.
TPngResult PngDecode(const uint8_t *data, size_t size, PicPair *out, const PicRowSink *colourSink = nullptr);
