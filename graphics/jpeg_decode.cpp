// libjpeg glue: the library's error exit is replaced by JpegErrorExit, which raises
// -1; the readers catch it, destroy the decompressor and report failure.
#include "graphics/jpeg_decode.h"

#include <stdio.h>
#include <string.h>

#include <jpeglib.h>

namespace {

[[noreturn]] void JpegErrorExit(j_common_ptr) { throw -1; }
void JpegMessageIgnore(j_common_ptr, int) {}

struct JpegReader {
  jpeg_decompress_struct info;
  jpeg_error_mgr error;
  int created = 0;
  ~JpegReader() {
    if (created) jpeg_destroy_decompress(&info);
  }
};

// Sets up the error manager and the decompressor on the bytes and reads the header.
void JpegOpen(JpegReader &r, const uint8_t *data, size_t size) {
  memset(&r.info, 0, sizeof r.info);
  r.info.err = jpeg_std_error(&r.error);
  r.error.error_exit = JpegErrorExit;
  r.error.emit_message = JpegMessageIgnore;
  r.created = 1;  // destroying a half-created decompressor is safe, leaking it is not
  jpeg_create_decompress(&r.info);
  if (size == 0) throw -1;  // the memory source refuses an empty buffer
  jpeg_mem_src(&r.info, const_cast<unsigned char *>(data), static_cast<unsigned long>(size));
  jpeg_read_header(&r.info, TRUE);
  if (!PicSizeAllowed(r.info.image_width, r.info.image_height)) throw -1;
}

}  // namespace

int JpegReadSize(const uint8_t *data, size_t size, int32_t *width, int32_t *height) {
  *width = *height = 0;
  JpegReader r;
  try {
    JpegOpen(r, data, size);
  } catch (int) {
    return -1;
  }
  *width = int32_t(r.info.image_width);
  *height = int32_t(r.info.image_height);
  return 0;
}

int JpegDecode(const uint8_t *data, size_t size, PicImage *out, const PicRowSink *sink) {
  memset(out, 0, sizeof *out);
  JpegReader r;
  try {
    JpegOpen(r, data, size);
    // Colour and greyscale pictures both come out as three bytes per pixel in page
    // order; CMYK pictures have no such conversion and fail here.
#ifdef JCS_EXTENSIONS
    r.info.out_color_space = JCS_EXT_BGR;
#else
    r.info.out_color_space = JCS_RGB;
#endif
    jpeg_start_decompress(&r.info);
    if (r.info.output_components != 3 || PicImageAllocIn(out, int32_t(r.info.output_width),
                                                           int32_t(r.info.output_height), 0, sink) != 0)
      throw -1;
    while (r.info.output_scanline < r.info.output_height) {
      JSAMPROW row = out->pixels + size_t(r.info.output_scanline) * out->stride;
      if (jpeg_read_scanlines(&r.info, &row, 1) != 1) throw -1;
#ifndef JCS_EXTENSIONS
      for (int32_t x = 0; x < out->width; ++x) {
        uint8_t t = row[3 * x];
        row[3 * x] = row[3 * x + 2];
        row[3 * x + 2] = t;
      }
#endif
    }
    jpeg_finish_decompress(&r.info);
  } catch (int) {
    PicImageFree(out);
    return -1;
  }
  return 0;
}
