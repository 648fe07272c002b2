// sprite_create_file and sprite_create_file_ext: a sprite whose source is a private
// copy of a picture file, with the picture's "_" companion as its alpha page. A call
// that is refused releases what it loaded.
#include <stdio.h>
#include <string.h>

#include "core/interp/diag_mode.h"
#include "core/interp/script_error.h"
#include "core/interp/script_stack.h"
#include "graphics/fill_copy.h"
#include "graphics/pic_names.h"
#include "graphics/picture_cache.h"
#include "graphics/rct_decode.h"
#include "graphics/sprite.h"
#include "graphics/sprite_builtins.h"
#include "graphics/sprite_builtins_internal.h"

namespace {

const char kFileCount[] =
    "sprite_create_file : パラメータは１個か５個か６個(_file, _x, _y, _xl, _yl, _topage)のどれかにして下さい";

// The picture as a private page. A missing file gives a cleared 1x1 page in packaged
// mode (8-bit for a companion name); in development mode it is reported and looked for
// again until it is there or the user ends the program at the error box.
PageRecord *LoadSourcePicture(const char *name) {
  char found[PIC_NAME_SIZE];
  for (int tries = 0; FindPictureFile(name, found) != 0; ++tries) {
    // Without a box to end the program (no host) the search gives up after many tries.
    if (IsProductMode() || tries == 1000) {
      char bare[PIC_NAME_SIZE];
      PictureBareName(name, bare);
      return IsMaskName(bare) ? CreatePage8Clear(1, 1, 0) : CreatePage24Clear(1, 1, 0);
    }
    ScriptError("sprite_create_file : ファイル[%s]が存在しません", name);
  }
  return LoadPictureCopy(found);
}

// The companion "<bare name>_" as the source's alpha page; 0, or -1 after reporting.
int AttachCompanion(PageRecord *page, const char *name) {
  char companion[PIC_NAME_SIZE], found[PIC_NAME_SIZE];
  PictureBareName(name, companion);
  size_t len = strlen(companion);
  if (len + 2 > sizeof companion) return 0;
  companion[len] = '_';
  companion[len + 1] = 0;
  if (FindPictureFile(companion, found) != 0) return 0;
  PageRecord *alpha = LoadPictureCopy(found);
  if (!alpha->paletted) {
    ScriptError("sprite_create_file : ファイル[%s]は8ビットでは有りません", found);
    ReleasePage(alpha, 0);
    return -1;
  }
  if (alpha->width != page->width || alpha->height != page->height) {
    ScriptError("sprite_create_file : ページの大きさをそろえる必要が有ります。");
    ReleasePage(alpha, 0);
    return -1;
  }
  if (UsableAlphaPage(page) && page->ownsAlpha) ReleasePage(page->alphaPage, 0);
  SetPageAlpha(page, alpha, 1);
  return 0;
}

void ReleaseLoaded(PageRecord *page) {
  PageRecord *alpha = page->alphaPage;
  if (ReleasePage(page, 0) == 0 && alpha) ReleasePage(alpha, 0);
}

int CreateFromFile(const BuiltinCall &c, int transform) {
  int32_t n = c.n;
  if (n != 1 && n != 5 && n != 6) {
    ScriptError("%s", kFileCount);
    n = n < 5 ? 1 : 6;
  }
  PageRecord *page = LoadSourcePicture(ArgText(c, 0));
  PageRecord *dest = SpriteDestinationArg(c, n);
  if (!dest || AttachCompanion(page, ArgText(c, 0)) != 0) {
    ReleaseLoaded(page);
    return PushZero();
  }
  int32_t x = 0, y = 0, w = page->width, h = page->height;
  if (n >= 5) {
    x = ArgInt(c, 1);
    y = ArgInt(c, 2);
    w = ArgInt(c, 3);
    h = ArgInt(c, 4);
  }
  if (transform && !UsableAlphaPage(page)) {
    PageRecord *alpha = CreatePage8Clear(page->width, page->height, 0);  // opaque
    SetPageAlpha(page, alpha, 1);
  }
  SpriteRecord *s = MakeSprite(page, x, y, w, h, dest);
  if (!s) {
    ReleaseLoaded(page);
    return PushZero();
  }
  s->autoRelease = 1;
  s->transform = transform;
  PushInt(s->handle);
  return 0;
}

int SpriteCreateFile(const BuiltinCall &c) { return CreateFromFile(c, 0); }
int SpriteCreateFileExt(const BuiltinCall &c) { return CreateFromFile(c, 1); }

const BuiltinEntry kSpriteFileBuiltins[] = {
    BUILTIN("sprite_create_file", "s...", SpriteCreateFile),
    BUILTIN("sprite_create_file_ext", "s...", SpriteCreateFileExt),
};

}  // namespace

void RegisterSpriteBuiltins() {
  RegisterSpriteCoreBuiltins();
  RegisterBuiltins(kSpriteFileBuiltins, int(sizeof kSpriteFileBuiltins / sizeof kSpriteFileBuiltins[0]));
}
