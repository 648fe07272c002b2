// Built-ins of the transforming copies: rotate and zoom, stretch, mosaic, the outline
// copy and the two alpha-table operations. Checks run in the order of each built-in's
// messages and stop at the first failure; table arguments must be int arrays whose
// last dimension holds at least 256 elements.
#include <math.h>

#include "core/interp/builtin_table.h"
#include "core/interp/script_error.h"
#include "core/interp/script_stack.h"
#include "graphics/blend.h"
#include "graphics/fill_copy.h"
#include "graphics/invalidate.h"
#include "graphics/page_builtin_tables.h"
#include "graphics/transform_copy.h"

namespace {

// Checks the arguments of the transforming copies and passes them to the page routines. Each
// handler looks up its pages, builds its rectangles and tables, draws, and marks the changed part
// of the destination dirty. Every path ends in Done, directly or through Refuse, so a call leaves
// exactly one value, 0, on the stack whether it drew or not.
int Done() {
  PushInt(0);
  return 0;
}

// The script gets the same 0 as after a success; only the reported error tells them apart.
int Refuse(const char *builtin, const char *text) {
  ScriptError("%s : %s", builtin, text);
  return Done();
}

const char kNoSource[] = "転送元ページが存在しません";
const char kNoDest[] = "転送先ページが存在しません";
const char kShortTable[] = "配列の要素が不足しています。";

// Takes four arguments in a row as x, y, width and height: k = 6 reads arguments 6 to 9.
Rect RectArg(const BuiltinCall &c, int k) { return Rect{ArgInt(c, k), ArgInt(c, k + 1), ArgInt(c, k + 2), ArgInt(c, k + 3)}; }

void MarkDirty(PageRecord *page, const Rect &r) { InvalidatePageRect(page, r.x, r.y, r.w, r.h); }

// Elements 0 to 255 of an int array argument, or null when it is not one or is short.
const ValueWord *TableArg(const BuiltinCall &c, int k) {
  const Item *it = ArgItem(c, k);
  if (!it || it->type != TYPE_INT_ARRAY || !it->value.a || it->value.a->dim[2] < 256) return nullptr;
  // Points into the script's own array, so the handlers copy the 256 elements to a local table
  // before drawing.
  return it->value.a->elem;
}

// Without the limits the cast to a byte would wrap: 300 would become 44 instead of 255, and -5
// would become 251 instead of 0.
void ClampedTable(const ValueWord *elements, uint8_t out[256]) {
  for (int i = 0; i < 256; ++i) {
    const int32_t v = elements[i].i;
    out[i] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
  }
}

int GrpModifyCopy(const BuiltinCall &c) {
  const char *name = "grp_modify_copy";
  PageRecord *src = PageFromHandle(ArgInt(c, 0));
  if (!src) return Refuse(name, kNoSource);
  PageRecord *dst = PageFromHandle(ArgInt(c, 5));
  if (!dst) return Refuse(name, kNoDest);
  const Rect s = RectArg(c, 1), d = RectArg(c, 6);
  PageModifyCopy(src, &s, dst, &d, ArgFloat(c, 10), ArgFloat(c, 11), ArgFloat(c, 12));
  MarkDirty(dst, d);
  return Done();
}

int GrpModcopy(const BuiltinCall &c) {
  const char *name = "grp_modcopy";
  PageRecord *src = PageFromHandle(ArgInt(c, 0));
  if (!src) return Refuse(name, kNoSource);
  PageRecord *dst = PageFromHandle(ArgInt(c, 5));
  if (!dst) return Refuse(name, kNoDest);
  const Rect s = RectArg(c, 1), d = RectArg(c, 6);
  PageStretchCopy(src, &s, dst, &d);
  PageRecord *sa = UsableAlphaPage(src), *da = UsableAlphaPage(dst);
  // The alpha pages are stretched with the same rectangles to stay in step with the picture, but
  // only when both pages have a usable one.
  if (sa && da) PageStretchCopy(sa, &s, da, &d);
  MarkDirty(dst, d);
  return Done();
}

int MakeMosaic(const BuiltinCall &c) {
  const char *name = "make_mosaic";
  PageRecord *src = PageFromHandle(ArgInt(c, 0));
  if (!src) return Refuse(name, kNoSource);
  PageRecord *dst = PageFromHandle(ArgInt(c, 5));
  if (!dst) return Refuse(name, kNoDest);
  if (src->paletted || dst->paletted) return Refuse(name, "8Bitには対応していません");
  int32_t w = ArgInt(c, 3), h = ArgInt(c, 4);
  // Sides below 1 are raised to 1 rather than refused, so 0 and -3 both act as 1.
  if (w <= 0) w = 1;
  if (h <= 0) h = 1;
  Rect drawn;
  // The rectangle to mark comes from PageMosaic and is used only when it answers 0.
  if (PageMosaic(src, ArgInt(c, 1), ArgInt(c, 2), w, h, dst, ArgInt(c, 6), ArgInt(c, 7), ArgInt(c, 8), &drawn) == 0)
    MarkDirty(dst, drawn);
  return Done();
}

int FuchidoriCopy(const BuiltinCall &c) {
  const char *name = "fuchidori_copy";
  PageRecord *src = PageFromHandle(ArgInt(c, 0));
  if (!src) return Refuse(name, kNoSource);
  PageRecord *dst = PageFromHandle(ArgInt(c, 1));
  if (!dst) return Refuse(name, kNoDest);
  PageRecord *code = PageFromHandle(ArgInt(c, 2));
  if (!code) return Refuse(name, "αテーブルページが存在しません");
  if (!code->paletted) return Refuse(name, "αテーブルページが８ビットでは有りません");
  if (src->paletted || dst->paletted) return Refuse(name, "8bitには対応していません");
  const ValueWord *elements = TableArg(c, 5);
  if (!elements) return Refuse(name, kShortTable);
  uint32_t table[256];
  // Taken as unsigned words without limits, unlike the byte tables of the two alpha built-ins.
  for (int i = 0; i < 256; ++i) table[i] = elements[i].u;
  // Starts from the size both pages share, since the code page is read alongside the source: a
  // 640x480 source with a 320x600 code page gives 320x480.
  Rect s = {0, 0, src->width < code->width ? src->width : code->width,
            src->height < code->height ? src->height : code->height};
  Rect d = {ArgInt(c, 3), ArgInt(c, 4), s.w, s.h};
  // Trims both rectangles together; a nonzero answer means nothing is left to draw, and the call
  // still ends normally with 0.
  if (!ClipBlitRects(src, &s, dst, &d)) {
    PageOutlineCopyAlpha(src, dst, code, &s, &d, table);
    MarkDirty(dst, d);
  }
  return Done();
}

int MakeAlfaTable(const BuiltinCall &c) {
  const char *name = "make_alfa_table";
  PageRecord *src = PageFromHandle(ArgInt(c, 0));
  if (!src) return Refuse(name, kNoSource);
  PageRecord *dst = PageFromHandle(ArgInt(c, 1));
  if (!dst) return Refuse(name, kNoDest);
  if (!src->paletted) return Refuse(name, "転送元αのページが８ビットでは有りません");
  if (!dst->paletted) return Refuse(name, "転送先αのページが８ビットでは有りません");
  const ValueWord *elements = TableArg(c, 2);
  if (!elements) return Refuse(name, kShortTable);
  uint8_t table[256];
  ClampedTable(elements, table);
  PageMapByTable(src, dst, table);
  // The operation takes no rectangle, so the whole destination is marked.
  MarkDirty(dst, Rect{0, 0, dst->width, dst->height});
  return Done();
}

int GrpAlfaTabledCopy(const BuiltinCall &c) {
  const char *name = "grp_alfa_tabled_copy";
  PageRecord *src = PageFromHandle(ArgInt(c, 0));
  if (!src) return Refuse(name, kNoSource);
  PageRecord *dst = PageFromHandle(ArgInt(c, 5));
  if (!dst) return Refuse(name, kNoDest);
  PageRecord *base = PageFromHandle(ArgInt(c, 8));
  if (!base) return Refuse(name, "αのベースページが存在しません");
  if (!base->paletted) return Refuse(name, "αのページが８ビットでは有りません");
  // An 8-bit destination is refused whatever the source is; the source's depth only picks the
  // message.
  if (dst->paletted) return Refuse(name, src->paletted ? "8Bit->8Bitのコピーです" : "24Bit->8Bitのコピーです");
  const ValueWord *elements = TableArg(c, 9);
  if (!elements) return Refuse(name, kShortTable);
  Rect s = RectArg(c, 1);
  // The destination takes its size from the source rectangle, so this copy does not scale.
  Rect d = {ArgInt(c, 6), ArgInt(c, 7), s.w, s.h};
  // Clipping comes before the coverage test below, so the base has to cover only what is really
  // copied: x 600 and width 100 on a 640-wide source shrink to 40, and a 640-wide base is enough.
  if (ClipBlitRects(src, &s, dst, &d)) return Done();
  // The mapped base stands in for the source's alpha page at the source rectangle.
  if (int64_t(s.x) + s.w > base->width || int64_t(s.y) + s.h > base->height)
    return Refuse(name, "αのベースページが転送元の範囲を覆っていません");
  uint8_t table[256];
  ClampedTable(elements, table);
  // A temporary page that belongs to this call and is released right after the blend. If it cannot
  // be made, nothing is drawn and the call still answers 0.
  PageRecord *mapped = MakeMappedPage(base, table);
  if (mapped) {
    AlphaBlendThroughMask(src, &s, mapped, dst, &d, 0);
    ReleasePage(mapped, 1);
  }
  MarkDirty(dst, d);
  return Done();
}

// The signature letters must match the indexes the handlers read: the three f are arguments 10 to
// 12 of GrpModifyCopy, and each a stands where TableArg looks.
const BuiltinEntry kTransformBuiltins[] = {
    BUILTIN("grp_modify_copy", "iiiiiiiiiifff", GrpModifyCopy),
    BUILTIN("grp_modcopy", "iiiiiiiiii", GrpModcopy),
    BUILTIN("make_mosaic", "iiiiiiiii", MakeMosaic),
    BUILTIN("fuchidori_copy", "iiiiia", FuchidoriCopy),
    BUILTIN("make_alfa_table", "iia", MakeAlfaTable),
    BUILTIN("grp_alfa_tabled_copy", "iiiiiiiiia", GrpAlfaTabledCopy),
};

}  // namespace

void RegisterTransformBuiltinTable() {
  // The count is computed from the array, so a new row is registered without further changes.
  RegisterBuiltins(kTransformBuiltins, static_cast<int>(sizeof kTransformBuiltins / sizeof kTransformBuiltins[0]));
}
