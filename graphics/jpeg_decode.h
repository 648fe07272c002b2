// JPEG reading from a file's bytes through libjpeg: colour and greyscale pictures
// come out as 24-bit blue-green-red; CMYK pictures and fatal library errors fail.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "graphics/pic_image.h"

// The picture's size from its header. 0, or -1 when the header cannot be read.
int JpegReadSize(const uint8_t *data, size_t size, int32_t *width, int32_t *height);
// The whole picture into out. 0, or -1 with out empty.
// The rows come from sink when one is given.
int JpegDecode(const uint8_t *data, size_t size, PicImage *out, const PicRowSink *sink = nullptr);
