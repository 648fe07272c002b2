// Built-ins on pictures by name: whether one exists, its size without decoding it,
// new pages from picture files (with the picture's alpha companion), the descrambling
// key, and pic_unpack, which draws a picture onto an existing page through its
// companion. An alpha companion is used only when it is 8-bit and of the picture's size.
#include <string.h>

#include "core/interp/builtin_table.h"
#include "core/interp/diag_mode.h"
#include "core/interp/script_error.h"
#include "core/interp/script_stack.h"
#include "core/util/sjis.h"
#include "graphics/blend.h"
#include "graphics/fill_copy.h"
#include "graphics/invalidate.h"
#include "graphics/page_builtin_tables.h"
#include "graphics/pic_names.h"
#include "graphics/picture_cache.h"
#include "graphics/picture_cache_internal.h"
#include "graphics/picture_formats.h"
#include "graphics/rct_decode.h"

namespace {

int Done(int32_t result) {
  PushInt(result);
  return 0;
}

int PicIsExist(const BuiltinCall &c) {
  char found[PIC_NAME_SIZE];
  return Done(FindPictureFile(ArgText(c, 0), found) == 0 ? 1 : 0);
}

// The file of the companion of a picture name: its bare name with "_" appended.
int FindCompanion(const char *name, char *found) {
  char bare[PIC_NAME_SIZE], companion[PIC_NAME_SIZE + 1];
  PictureBareName(name, bare);
  strcpy(companion, bare);
  strcat(companion, "_");
  return FindPictureFile(companion, found);
}

int FitsAsCompanion(const PageRecord *picture, const PageRecord *companion) {
  return companion && companion->paletted && companion->width == picture->width && companion->height == picture->height;
}

// A page from the picture file, or the 1 x 1 stand-in after the message.
PageRecord *CreateFromFile(const char *name, int *loaded) {
  char found[PIC_NAME_SIZE];
  *loaded = FindPictureFile(name, found) == 0;
  if (*loaded) return LoadPictureCopy(found);
  ScriptError("page_create_file : ファイル[%s]が存在しません", found);  // found holds the bare name
  return IsMaskName(found) ? CreatePage8Clear(1, 1, 0) : CreatePage24Clear(1, 1, 0);
}

int PageCreateFile(const BuiltinCall &c) {
  int loaded;
  return Done(PageHandle(CreateFromFile(ArgText(c, 0), &loaded)));
}

int PageCreateFileWithAlfa(const BuiltinCall &c) {
  int loaded;
  const char *name = ArgText(c, 0);
  PageRecord *page = CreateFromFile(name, &loaded);
  char found[PIC_NAME_SIZE];
  if (page && loaded && FindCompanion(name, found) == 0) {
    PageRecord *alpha = LoadPictureCopy(found);
    if (alpha && (!FitsAsCompanion(page, alpha) || SetPageAlpha(page, alpha, 1) != 0)) ReleasePage(alpha, 1);
  }
  return Done(PageHandle(page));
}

// The picture's width or height without decoding its pixels; 0 when it has none.
int32_t PictureSize(const char *file, int vertical) {
  char bare[PIC_NAME_SIZE];
  PictureBareName(file, bare);
  if (const PictureCacheEntry *e = FindCacheEntry(bare)) return vertical ? e->page->height : e->page->width;
  const char *ext = PictureExtension(file);
  if (!SjisCompareNoCase(ext, ".png")) return vertical ? PngHeight(file) : PngWidth(file);
  if (!SjisCompareNoCase(ext, ".bmp")) return vertical ? BmpHeight(file) : BmpWidth(file);
  if (!SjisCompareNoCase(ext, ".jpg")) return vertical ? JpegGetHeight(file) : JpegImageWidth(file);
  return vertical ? RctHeight(file) : RctWidth(file);
}

// A missing picture answers 1 in product mode; in development mode the error box is
// shown until the picture exists (Retry searches again, Cancel ends the program).
template <int vertical>
int PicLen(const BuiltinCall &c) {
  const char *name = ArgText(c, 0);
  char found[PIC_NAME_SIZE];
  while (FindPictureFile(name, found) != 0) {
    if (IsProductMode()) return Done(1);
    ScriptError("pic_len_x : ファイル[%s]が存在しません", found);
  }
  return Done(PictureSize(found, vertical));
}

int PicKeySet(const BuiltinCall &c) {
  RctSetKey(ArgText(c, 0));
  return Done(0);
}

int PicUnpack(const BuiltinCall &c) {
  PageRecord *page = PageFromHandle(ArgInt(c, 0));
  if (!page) {
    ScriptError("pic_unpack : ページが存在しません");
    return Done(0);
  }
  const char *name = ArgText(c, 1);
  char found[PIC_NAME_SIZE];
  if (FindPictureFile(name, found) != 0) {
    ScriptError("pic_unpack : ファイル[%s]が存在しません", found);
    return Done(0);
  }
  if (page->paletted && IsPicture24Bit(found)) {
    ScriptError("pic_unpack : ファイル[%s]を8bitページに転送しています", found);
    return Done(0);
  }
  PageRecord *picture = LoadPictureShared(found);
  PageRecord *companion = nullptr;
  char companionFile[PIC_NAME_SIZE];
  if (FindCompanion(found, companionFile) == 0) {
    companion = LoadPictureShared(companionFile);
    if (!FitsAsCompanion(picture, companion)) {
      ReleasePictureShared(companion);
      companion = nullptr;
    }
  }
  // The size of the picture as loaded, not as its header announced it.
  Rect s = {0, 0, picture->width, picture->height};
  Rect d = {ArgInt(c, 2), ArgInt(c, 3), picture->width, picture->height};
  if (!ClipBlitRects(picture, &s, page, &d)) {
    // An 8-bit page takes the indices: the companion would need 24-bit pixels.
    if (companion && !page->paletted) AlphaBlendThroughMask(picture, &s, companion, page, &d, 0);
    else PageCopyRect(picture, &s, page, &d);
    InvalidatePageRect(page, d.x, d.y, d.w, d.h);
  }
  ReleasePictureShared(companion);
  ReleasePictureShared(picture);
  return Done(0);
}

const BuiltinEntry kPictureBuiltins[] = {
    BUILTIN("pic_is_exist", "s", PicIsExist),
    BUILTIN("page_create_file", "s", PageCreateFile),
    BUILTIN("page_create_file_withalfa", "s", PageCreateFileWithAlfa),
    BUILTIN("pic_len_x", "s", PicLen<0>),
    BUILTIN("pic_len_y", "s", PicLen<1>),
    BUILTIN("pic_key_set", "s", PicKeySet),
    BUILTIN("pic_unpack", "is[ii]", PicUnpack),
};

}  // namespace

void RegisterPictureBuiltinTable() {
  RegisterBuiltins(kPictureBuiltins, static_cast<int>(sizeof kPictureBuiltins / sizeof kPictureBuiltins[0]));
}
