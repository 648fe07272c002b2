// The search of a bare picture name: the cache first, then the memo of the last
// search, then the five formats in their fixed order through the data file system.
#include <string.h>

#include "core/datafs/datafile.h"
#include "core/util/sjis.h"
#include "graphics/pic_names.h"
#include "graphics/picture_cache_internal.h"
#include "graphics/picture_formats.h"

static char g_memoBare[PIC_NAME_SIZE];
static char g_memoFound[PIC_NAME_SIZE];
static int g_memoValid;

void ForgetPictureSearch() { g_memoValid = 0; }

// bare + ext into out (PIC_NAME_SIZE bytes), cut when too long.
static void JoinName(char *out, const char *bare, const char *ext) {
  char joined[2 * PIC_NAME_SIZE];
  strcpy(joined, bare);
  strcat(joined, ext);
  SjisCopy(out, PIC_NAME_SIZE, joined);
}

int FindPictureFile(const char *name, char *out) {
  char bare[PIC_NAME_SIZE];
  PictureBareName(name, bare);
  if (const PictureCacheEntry *e = FindCacheEntry(bare)) {
    JoinName(out, e->name, e->ext);
    return 0;
  }
  if (g_memoValid && SjisCompareNoCase(bare, g_memoBare) == 0) {
    SjisCopy(out, PIC_NAME_SIZE, g_memoFound);
    return 0;
  }
  memcpy(g_memoBare, bare, sizeof bare);
  static const struct { const char *ext; int (*exists)(const char *); } kFormats[] = {
      {".png", PngExists}, {".bmp", BmpExists}, {".jpg", HasDataFile}, {".rct", DataFileExists},
      {".rc8", DataFileExists}};
  for (const auto &format : kFormats) {
    char candidate[PIC_NAME_SIZE];
    JoinName(candidate, bare, format.ext);
    if (format.exists(candidate)) {
      SjisCopy(g_memoFound, sizeof g_memoFound, candidate);
      g_memoValid = 1;
      SjisCopy(out, PIC_NAME_SIZE, candidate);
      return 0;
    }
  }
  g_memoValid = 0;
  SjisCopy(out, PIC_NAME_SIZE, bare);
  return -1;
}
