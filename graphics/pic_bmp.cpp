// The BMP reader: one decoded file kept by path, plane requests and page copies.
#include <string.h>

#include "core/datafs/datafile.h"
#include "core/util/sjis.h"
#include "graphics/bmp_decode.h"
#include "graphics/pic_file.h"
#include "graphics/pic_names.h"
#include "graphics/pic_page.h"
#include "graphics/picture_formats.h"

// Answers existence, size and page requests for BMP pictures from a single cached decode. Each
// request goes through LoadBmpFile, which decodes only when the path changes, so asking for width,
// height and page in turn reads the file once. The path and the decoded pair must change together.
static char g_bmpPath[PIC_NAME_SIZE];  // empty: nothing cached
static PicPair g_bmp;

static const PicPair &LoadBmpFile(const char *path) {
  if (g_bmpPath[0] && SjisCompareNoCase(g_bmpPath, path) == 0) return g_bmp;
  // The path is stored before the read, so a file that cannot be read is not tried again until
  // another path is loaded or the cache is forgotten.
  SjisCopy(g_bmpPath, sizeof g_bmpPath, path);
  PicPairFree(&g_bmp);
  PicBytes bytes;
  if (ReadPictureBytes(path, &bytes) == 0) {
    BmpDecode(bytes.data, bytes.size, &g_bmp);
    FreePicBytes(&bytes);
  }
  return g_bmp;
}

// The picture LoadBmpPage copies for a name, or null.
static const PicImage *SelectBmp(const char *name) {
  char base[PIC_NAME_SIZE];
  if (PlaneRequest(name, base)) {
    if (!DataFileExists(base)) return nullptr;
    const PicPair &pair = LoadBmpFile(base);
    return pair.plane.pixels ? &pair.plane : nullptr;
  }
  const PicPair &pair = LoadBmpFile(name);
  // The colour picture is preferred; a file that yielded only a plane is served by that plane.
  if (pair.colour.pixels) return &pair.colour;
  return pair.plane.pixels ? &pair.plane : nullptr;
}

int BmpExists(const char *name) {
  char base[PIC_NAME_SIZE];
  if (!PlaneRequest(name, base)) return HasDataFile(name);
  if (!DataFileExists(base)) return 0;
  const PicPair &pair = LoadBmpFile(base);
  // A plane request counts as existing only when the file decoded to both pictures.
  return pair.colour.pixels && pair.plane.pixels;
}

int32_t BmpWidth(const char *name) {
  const PicImage *image = SelectBmp(name);
  return image ? image->width : 0;
}

int32_t BmpHeight(const char *name) {
  const PicImage *image = SelectBmp(name);
  return image ? image->height : 0;
}

PageRecord *LoadBmpPage(const char *name) {
  const PicImage *image = SelectBmp(name);
  return image ? PageFromPicImage(image, 0) : nullptr;
}

void ForgetBmpFile() {
  g_bmpPath[0] = 0;
  PicPairFree(&g_bmp);
}
