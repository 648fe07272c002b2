// The JPEG reader on data files: the size of the last file whose header was read,
// kept by path, and full decodes into pages.
#include <string.h>

#include "core/util/sjis.h"
#include "graphics/jpeg_decode.h"
#include "graphics/pic_file.h"
#include "graphics/pic_names.h"
#include "graphics/pic_page.h"
#include "graphics/picture_formats.h"

static char g_jpegPath[PIC_NAME_SIZE];  // empty: nothing cached
static int32_t g_jpegWidth, g_jpegHeight;

void JpegProbeHeader(const char *path) {
  if (g_jpegPath[0] && SjisCompareNoCase(g_jpegPath, path) == 0) return;
  SjisCopy(g_jpegPath, sizeof g_jpegPath, path);
  g_jpegWidth = g_jpegHeight = 0;
  PicBytes bytes;
  if (ReadPictureBytes(path, &bytes) != 0) return;
  JpegReadSize(bytes.data, bytes.size, &g_jpegWidth, &g_jpegHeight);
  FreePicBytes(&bytes);
}

int32_t JpegImageWidth(const char *path) {
  JpegProbeHeader(path);
  return g_jpegWidth;
}

int32_t JpegGetHeight(const char *path) {
  JpegProbeHeader(path);
  return g_jpegHeight;
}

PageRecord *LoadJpegPage(const char *path) {
  PicBytes bytes;
  if (ReadPictureBytes(path, &bytes) != 0) return nullptr;
  PicImage image;
  int result = JpegDecode(bytes.data, bytes.size, &image, &kPageRowSink);
  FreePicBytes(&bytes);
  if (result != 0) return nullptr;
  // The decode read the header too: size queries for this path need no new read.
  SjisCopy(g_jpegPath, sizeof g_jpegPath, path);
  g_jpegWidth = image.width;
  g_jpegHeight = image.height;
  return TakePicImagePage(&image);
}

void ForgetJpegFile() { g_jpegPath[0] = 0; }
