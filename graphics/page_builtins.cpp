// Built-ins on pages themselves: creation with and without an alpha page, release,
// blend mode, attaching alpha pages, sizes, single pixels and colour values. Every
// handle is checked where it is used; misuse goes to the script error reporter and
// the built-in pushes its neutral result.
#include "core/interp/builtin_table.h"
#include "core/interp/script_error.h"
#include "core/interp/script_stack.h"
#include "graphics/invalidate.h"
#include "graphics/page.h"
#include "graphics/page_builtin_tables.h"
#include "graphics/page_users.h"

namespace {

int Done(int32_t result) {
  PushInt(result);
  return 0;
}

int Refuse(const char *message, int32_t result = 0) {
  ScriptError("%s", message);
  return Done(result);
}

void MarkWholePage(PageRecord *page) { InvalidatePageRect(page, 0, 0, page->width, page->height); }

// w, h [, truecolor = 1]: a cleared page of at least 1 x 1.
PageRecord *CreateFromArgs(const BuiltinCall &c, const char *message) {
  int32_t w = ArgInt(c, 0), h = ArgInt(c, 1);
  if (w <= 0 || h <= 0) ScriptError("%s", message);
  if (w < 1) w = 1;
  if (h < 1) h = 1;
  return ArgInt(c, 2, 1) ? CreatePage24Clear(w, h, 0) : CreatePage8Clear(w, h, 0);
}

int PageCreate(const BuiltinCall &c) {
  return Done(PageHandle(CreateFromArgs(c, "page_create : 大きさが０以下のページは作成できません")));
}

int PageCreateWithAlfa(const BuiltinCall &c) {
  PageRecord *page = CreateFromArgs(c, "page_create_withalfa : 大きさが０以下のページは作成できません");
  if (page) {
    // Of the page's real size: a size that could not be made came back as 1 x 1.
    PageRecord *alpha = CreatePage8Clear(page->width, page->height, 0);
    if (alpha && SetPageAlpha(page, alpha, 1) != 0) ReleasePage(alpha, 1);
  }
  return Done(PageHandle(page));
}

// The alpha page a page owns is released with it, unless something else still shows it.
void ReleaseOwnedAlpha(PageRecord *page) {
  PageRecord *alpha = page->ownsAlpha ? page->alphaPage : nullptr;
  page->ownsAlpha = 0;
  if (!alpha || PageFromHandle(alpha->handle) != alpha) return;
  page->alphaPage = nullptr;
  if (!IsPageInUse(alpha)) ReleasePage(alpha, 0);
}

int PageRelease(const BuiltinCall &c) {
  PageRecord *page = PageFromHandle(ArgInt(c, 0));
  if (!page) return Refuse("page_release : ページが存在しません");
  if (IsPageInUse(page))
    return Refuse("page_release : 指定されたページはスプライトに参照されています\n先にスプライトを解放してください");
  // A kept page stays, and keeps its alpha page with it.
  if (!page->keep) ReleaseOwnedAlpha(page);
  ReleasePage(page, 0);
  return Done(0);
}

int PageDrawmode(const BuiltinCall &c) {
  PageRecord *page = PageFromHandle(ArgInt(c, 0));
  if (!page) return Refuse("page_drawmode : ページが存在しません");
  if (page->paletted) return Refuse("page_drawmode : ８ビットページは変更できません");
  const int32_t mode = ArgInt(c, 1);
  if (mode != page->blendMode) {
    page->blendMode = mode;
    MarkWholePage(page);
  }
  return Done(0);
}

int PageSetAntidata(const BuiltinCall &c) {
  PageRecord *page = PageFromHandle(ArgInt(c, 0));
  if (!page) return Refuse("set_antidata : 設定の親ページが存在しません");
  const int32_t handle = ArgInt(c, 1);
  PageRecord *alpha = handle ? PageFromHandle(handle) : nullptr;
  if (handle && !alpha) return Refuse("set_antidata : αページが存在しません");
  if (alpha && !alpha->paletted)
    return Refuse("page_set_antidata : αデータのページは８ビットで無いといけません");
  if (alpha && (alpha->width != page->width || alpha->height != page->height))
    return Refuse("page_set_antidata : ページの大きさをそろえる必要が有ります。");
  // The alpha page the page already has stays as it is, owned or not; a page is never
  // its own alpha page.
  if (alpha && (alpha == page->alphaPage || alpha == page)) return Done(0);
  ReleaseOwnedAlpha(page);
  SetPageAlpha(page, alpha, 0);
  MarkWholePage(page);
  return Done(0);
}

int GetAlfapage(const BuiltinCall &c) {
  const int32_t handle = ArgInt(c, 0);
  PageRecord *page = SpriteSourcePage(handle);
  if (!page) page = PageFromHandle(handle);
  if (!page) return Refuse("get_alfapage : 指定ページが存在しません");
  return Done(PageHandle(UsableAlphaPage(page)));
}

template <int vertical>
int PageLen(const BuiltinCall &c) {
  PageRecord *page = PageFromHandle(ArgInt(c, 0));
  if (!page) return Refuse(vertical ? "page_len_y : ページが存在しません" : "page_len_x : ページが存在しません");
  return Done(vertical ? page->height : page->width);
}

int PageIsExist(const BuiltinCall &c) { return Done(PageFromHandle(ArgInt(c, 0)) ? 1 : 0); }

// The pixel at x, y, or null outside the page.
uint8_t *PixelAt(PageRecord *page, int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= page->width || y >= page->height) return nullptr;
  return page->bits + static_cast<ptrdiff_t>(y) * page->stride + static_cast<ptrdiff_t>(x) * (page->paletted ? 1 : 3);
}

int GrpPointGet(const BuiltinCall &c) {
  PageRecord *page = PageFromHandle(ArgInt(c, 0));
  if (!page) return Refuse("grp_point_get : ページが存在しません");
  const uint8_t *p = PixelAt(page, ArgInt(c, 1), ArgInt(c, 2));
  if (!p) return Done(-1);
  if (page->paletted) p = page->palette + 4 * *p;
  return Done(p[2] | p[1] << 8 | p[0] << 16);  // stored blue, green, red; given as 0x00BBGGRR
}

int GrpPointSet(const BuiltinCall &c) {
  PageRecord *page = PageFromHandle(ArgInt(c, 0));
  if (!page) return Refuse("grp_point_set : ページが存在しません");
  const int32_t x = ArgInt(c, 1), y = ArgInt(c, 2), colour = ArgInt(c, 3);
  if (uint8_t *p = PixelAt(page, x, y)) {
    if (page->paletted) {
      p[0] = uint8_t(colour);
    } else {
      p[0] = uint8_t(colour >> 16);
      p[1] = uint8_t(colour >> 8);
      p[2] = uint8_t(colour);
    }
    InvalidatePageRect(page, x, y, 1, 1);
  }
  return Done(0);
}

uint32_t Channel(const BuiltinCall &c, int k) {
  const int32_t v = ArgInt(c, k);
  return v < 0 ? 0 : v > 255 ? 255 : uint32_t(v);
}

int Rgb(const BuiltinCall &c) { return Done(int32_t(Channel(c, 0) | Channel(c, 1) << 8 | Channel(c, 2) << 16)); }

int Rgba(const BuiltinCall &c) {
  return Done(int32_t(Channel(c, 0) | Channel(c, 1) << 8 | Channel(c, 2) << 16 | Channel(c, 3) << 24));
}

const BuiltinEntry kPageBuiltins[] = {
    BUILTIN("page_create", "ii[i]", PageCreate),
    BUILTIN("page_create_withalfa", "ii[i]", PageCreateWithAlfa),
    BUILTIN("page_release", "i", PageRelease),
    BUILTIN("page_drawmode", "ii", PageDrawmode),
    BUILTIN("page_set_antidata", "ii", PageSetAntidata),
    BUILTIN("get_alfapage", "i", GetAlfapage),
    BUILTIN("page_len_x", "i", PageLen<0>),
    BUILTIN("page_len_y", "i", PageLen<1>),
    BUILTIN("page_is_exist", "i", PageIsExist),
    BUILTIN("grp_point_get", "iii", GrpPointGet),
    BUILTIN("grp_point_set", "iiii", GrpPointSet),
    BUILTIN("rgb", "iii", Rgb),
    BUILTIN("rgba", "iiii", Rgba),
};

}  // namespace

void RegisterPageCoreBuiltinTable() {
  RegisterBuiltins(kPageBuiltins, static_cast<int>(sizeof kPageBuiltins / sizeof kPageBuiltins[0]));
}
