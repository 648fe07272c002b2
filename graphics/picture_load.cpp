// Loading pictures through the cache: copy and shared loads, the decode by extension,
// the 24-bit test, and the completion of differential pictures from their base.
#include <string.h>

#include "core/datafs/datafile.h"
#include "core/platform/msgbox.h"
#include "core/util/sjis.h"
#include "graphics/page_backend.h"
#include "graphics/pic_names.h"
#include "graphics/pic_page.h"
#include "graphics/picture_cache_internal.h"
#include "graphics/picture_formats.h"
#include "graphics/rct_decode.h"

// Bare names of the differential pictures being completed, innermost last, so that
// pictures naming each other as base end instead of recursing.
static const int kMaxBaseDepth = 16;
static char g_completing[kMaxBaseDepth][PIC_NAME_SIZE];
static int g_completingDepth;

static int ExtensionIs(const char *file, const char *ext) { return SjisCompareNoCase(PictureExtension(file), ext) == 0; }

// The page a file decodes to (keep 0), or null.
static PageRecord *DecodePicture(const char *file) {
  if (ExtensionIs(file, ".png")) return LoadPngPage(file);
  if (ExtensionIs(file, ".bmp")) return LoadBmpPage(file);
  if (ExtensionIs(file, ".jpg")) return LoadJpegPage(file);
  if (!ExtensionIs(file, ".rct")) return LoadRc8File(file);
  if (g_completingDepth == kMaxBaseDepth) return nullptr;
  PictureBareName(file, g_completing[g_completingDepth++]);
  PageRecord *page = LoadRctFile(file);
  if (page) ApplyDifferentialBase(page);
  --g_completingDepth;
  return page;
}

static PageRecord *NeutralPage(const char *file) {
  char bare[PIC_NAME_SIZE];
  PictureBareName(file, bare);
  return IsMaskName(bare) ? CreatePage8Clear(1, 1, 0) : CreatePage24Clear(1, 1, 0);
}

// The counted lookup of a load: a hit moves its entry to the head.
static PictureCacheEntry *LoadLookup(const char *file) {
  PageFlushDrawing();
  ++g_pictureCache.lookups;
  char bare[PIC_NAME_SIZE];
  PictureBareName(file, bare);
  PictureCacheEntry *e = FindCacheEntry(bare);
  if (e) {
    ++g_pictureCache.hits;
    MoveEntryToHead(e);
  }
  return e;
}

// Shared load: the resident page (lent out until ReleasePictureShared) or a fresh
// decode whose copy goes into the cache; null when the file does not decode.
static PageRecord *LoadSharedOrNull(const char *file) {
  if (PictureCacheEntry *e = LoadLookup(file)) {
    ++e->users;
    TrimPictureCache();
    return e->page;
  }
  PageRecord *page = DecodePicture(file);
  CacheAddCopy(page, file);
  return page;
}

PageRecord *LoadPictureShared(const char *file) {
  PageRecord *page = LoadSharedOrNull(file);
  return page ? page : NeutralPage(file);
}

void ReleasePictureShared(PageRecord *page) {
  if (!page) return;
  PictureCacheEntry *e = FindCacheEntryByPage(page);
  if (e && e->users > 0) --e->users;
  ReleasePage(page, 0);  // a resident page stays, a fresh one is freed
  if (e) TrimPictureCache();
}

PageRecord *LoadPictureCopy(const char *file) {
  if (PictureCacheEntry *e = LoadLookup(file)) {
    PageRecord *copy = CopyPicturePage(e->page, 0);
    TrimPictureCache();
    return copy;
  }
  PageRecord *page = DecodePicture(file);
  if (!page) return NeutralPage(file);
  CacheAddCopy(page, file);
  return page;
}

int IsPicture24Bit(const char *file) {
  char bare[PIC_NAME_SIZE];
  PictureBareName(file, bare);
  if (const PictureCacheEntry *e = FindCacheEntry(bare)) return !e->page->paletted;
  if (ExtensionIs(file, ".png") || ExtensionIs(file, ".bmp") || ExtensionIs(file, ".jpg")) {
    PageRecord *page = DecodePicture(file);
    if (!page) return 0;
    int is24 = !page->paletted;
    if (g_pictureCache.budget) CacheAddResident(page, file);  // the decoded page itself becomes resident
    else ReleasePage(page, 0);
    return is24;
  }
  return ExtensionIs(file, ".rct");
}

static int IsBeingCompleted(const char *bare) {
  for (int i = 0; i < g_completingDepth; ++i)
    if (SjisCompareNoCase(g_completing[i], bare) == 0) return 1;
  return 0;
}

void ApplyDifferentialBase(PageRecord *page) {
  char baseFile[RCT_NAME_MAX];
  SjisCopy(baseFile, sizeof baseFile, RctGetBaseName());
  if (!baseFile[0]) return;
  if (!DataFileExists(baseFile)) {
    ErrorRetryBox("差分元画像[%s]が存在しません", baseFile);  // Retry goes on without the base
    return;
  }
  char bare[PIC_NAME_SIZE];
  PictureBareName(baseFile, bare);
  if (IsBeingCompleted(bare)) return;  // pictures that name each other as base
  PageRecord *base = LoadSharedOrNull(baseFile);
  if (!base) return;
  if (!base->paletted && !page->paletted) {
    // Pure red (blue 0, green 0, red 255) marks the pixels taken from the base,
    // where the two pictures overlap.
    int32_t w = page->width < base->width ? page->width : base->width;
    int32_t h = page->height < base->height ? page->height : base->height;
    for (int32_t y = 0; y < h; ++y) {
      uint8_t *p = page->bits + size_t(y) * page->stride;
      const uint8_t *b = base->bits + size_t(y) * base->stride;
      for (int32_t x = 0; x < 3 * w; x += 3)
        if (p[x] == 0 && p[x + 1] == 0 && p[x + 2] == 255) memcpy(p + x, b + x, 3);
    }
  }
  ReleasePictureShared(base);
}
