// Fill, copy and blend built-in work: handle checks with their messages, clipping,
// the kernels of the fill/copy and blend modules, and the dirty report.
#include "graphics/page_fill_ops.h"

#include <stdio.h>

#include "graphics/blend.h"
#include "graphics/fill_copy.h"
#include "graphics/invalidate.h"
#include "graphics/page.h"

namespace {

// Missing arguments read as 0; optional ones take their documented defaults.
struct Args {
  int32_t v[PAGE_FILL_MAX_ARGS];
  int32_t n;
  // Every slot of v is filled, so fixed positions can be read without checking the count; n keeps
  // the count itself for Or and for grp_sepia.
  Args(int32_t count, const int32_t *arg) : n(count) {
    for (int32_t i = 0; i < PAGE_FILL_MAX_ARGS; ++i) v[i] = i < count && arg ? arg[i] : 0;
  }
  // Tells a missing argument from a passed 0: with six arguments Or(6, sx) gives sx, with a
  // seventh of 0 it gives 0.
  int32_t Or(int32_t i, int32_t fallback) const { return i < n ? v[i] : fallback; }
  Rect RectAt(int32_t i) const { return Rect{v[i], v[i + 1], v[i + 2], v[i + 3]}; }
};

void MarkDirty(PageRecord *page, const Rect &r) { InvalidatePageRect(page, r.x, r.y, r.w, r.h); }

// The two pages and clipped rectangles of a copy-shaped call: src, sx, sy, w, h, dst, dx, dy.
struct Blit {
  PageRecord *src, *dst;
  Rect s, d;
  // 1 when clipping left nothing to draw; both rectangles are then empty.
  int32_t empty;
};

// Needs both pages to be live already. The destination position defaults to the source position,
// so a call with six arguments copies to the same place on the other page, and the size comes from
// the source rectangle alone.
Blit ClipBlit(const Args &a, PageRecord *src, PageRecord *dst) {
  Blit b;
  b.src = src;
  b.dst = dst;
  b.s = a.RectAt(1);
  b.d = Rect{a.Or(6, a.v[1]), a.Or(7, a.v[2]), b.s.w, b.s.h};
  b.empty = ClipBlitRects(src, &b.s, dst, &b.d);
  return b;
}

// Takes 64 bits so that a caller can add to an int32 argument before clamping without overflow.
int32_t Clamp64(int64_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : static_cast<int32_t>(v); }

// "<built-in> : <text>", the form every refusal takes.
const char *Refusal(const char *builtin, const char *text) {
  // One buffer serves every refusal, so a message is valid only until the next one is built. Text
  // beyond 159 bytes is cut off.
  static char message[160];
  snprintf(message, sizeof message, "%s : %s", builtin, text);
  return message;
}

const char kNoPage[] = "ページが存在しません";
const char kNo256[] = "256色には対応していません。";

// The two pages of a copy-shaped call, or the refusal for the first one missing.
const char *FindPair(const Args &a, const char *builtin, PageRecord **src, PageRecord **dst) {
  *src = PageFromHandle(a.v[0]);
  // The out parameters may be null after a refusal, so callers return the message before using
  // either page.
  if (!*src) return Refusal(builtin, "転送元ページが存在しません");
  *dst = PageFromHandle(a.v[5]);
  if (!*dst) return Refusal(builtin, "転送先ページが存在しません");
  return nullptr;
}

}  // namespace

const char *GrpBoxfill(int32_t n, const int32_t *arg) {
  Args a(n, arg);
  PageRecord *page = PageFromHandle(a.v[0]);
  if (!page) return Refusal("grp_boxfill", kNoPage);
  Rect r = a.RectAt(1);
  // The rectangle is passed on as the script gave it; unlike the copies below, the fills neither
  // clip nor report dirty areas here.
  FillPageRect(page, &r, a.v[5]);
  return nullptr;
}

const char *GrpExtBoxfill(int32_t n, const int32_t *arg) {
  Args a(n, arg);
  PageRecord *page = PageFromHandle(a.v[0]);
  if (!page) return Refusal("grp_extboxfill", kNoPage);
  Rect r = a.RectAt(1);
  // Shifts the level from 0..255 to 1..256 and clamps the rest: 0 gives 1, 127 gives 128, 255 and
  // 1000 give 256, -5 gives 1. Widening comes first because the largest int32 plus 1 would
  // overflow.
  BlendFillPageRect(page, &r, a.v[5], Clamp64(int64_t(a.v[6]) + 1, 1, 256));
  return nullptr;
}

// grp_mulboxfill and grp_overlayboxfill share their messages.
static const char *TintFill(int32_t n, const int32_t *arg, int overlay) {
  Args a(n, arg);
  PageRecord *page = PageFromHandle(a.v[0]);
  if (!page) return Refusal("grp_mulboxfill", kNoPage);
  if (page->paletted) return Refusal("grp_mulboxfill", kNo256);
  Rect r = a.RectAt(1);
  if (overlay) OverlayFillPageRect(page, &r, a.v[5]);
  else MulFillPageRect(page, &r, a.v[5]);
  return nullptr;
}

const char *GrpMulBoxfill(int32_t n, const int32_t *arg) { return TintFill(n, arg, 0); }
const char *GrpOverlayBoxfill(int32_t n, const int32_t *arg) { return TintFill(n, arg, 1); }

const char *GrpReverse(int32_t n, const int32_t *arg) {
  Args a(n, arg);
  PageRecord *page = PageFromHandle(a.v[0]);
  if (!page) return Refusal("grp_reverse", kNoPage);
  if (page->paletted) return Refusal("grp_reverse", kNo256);
  Rect r = a.RectAt(1);
  ReversePageRect(page, &r);
  return nullptr;
}

const char *GrpSepia(int32_t n, const int32_t *arg) {
  Args a(n, arg);
  PageRecord *page = PageFromHandle(a.v[0]);
  if (!page) return Refusal("grp_sepia", kNoPage);
  Rect r = a.RectAt(1);
  // n >= 8 says whether a level was passed, since v[7] is 0 both when it is missing and when the
  // script gives 0.
  SepiaPageRect(page, &r, a.v[5], a.v[6], n >= 8, a.v[7]);
  return nullptr;
}

// grp_copy and grp_swap: the same checks (a swap also refuses 8 bits onto 24), then
// the pixels and, when both pages have alpha pages, the alpha pages the same way.
static const char *CopyOrSwap(int32_t n, const int32_t *arg, int swap) {
  // Works in a fixed order: find both pages, refuse depth mismatches, clip, then draw. A refused
  // call has therefore changed no pixels.
  Args a(n, arg);
  const char *name = swap ? "grp_swap" : "grp_copy";
  PageRecord *src, *dst;
  if (const char *m = FindPair(a, name, &src, &dst)) return m;
  if (!src->paletted && dst->paletted) return Refusal(name, "24Bit->8Bitのコピーです");
  if (swap && src->paletted && !dst->paletted) return Refusal(name, "8Bit->24Bitのコピーです");
  Blit b = ClipBlit(a, src, dst);
  // A copy lying wholly outside a page is no error: nothing is drawn or marked, and the script
  // gets no message.
  if (b.empty) return nullptr;
  // A usable alpha page has exactly its owner's size, so the rectangles clipped for the owners fit
  // the alpha pages without clipping again.
  PageRecord *sa = UsableAlphaPage(src), *da = UsableAlphaPage(dst);
  if (swap) {
    PageSwapRect(src, &b.s, dst, &b.d);
    if (sa && da) PageSwapRect(sa, &b.s, da, &b.d);
    // A swap writes to both pages, so the source is marked as well; a copy marks only the
    // destination.
    MarkDirty(src, b.s);
  } else {
    PageCopyRect(src, &b.s, dst, &b.d);
    if (sa && da) PageCopyRect(sa, &b.s, da, &b.d);
  }
  MarkDirty(dst, b.d);
  return nullptr;
}

const char *GrpCopy(int32_t n, const int32_t *arg) { return CopyOrSwap(n, arg, 0); }
const char *GrpSwap(int32_t n, const int32_t *arg) { return CopyOrSwap(n, arg, 1); }

const char *GrpExtCopy(int32_t n, const int32_t *arg) {
  Args a(n, arg);
  PageRecord *src, *dst;
  if (const char *m = FindPair(a, "grp_extcopy", &src, &dst)) return m;
  PageRecord *alpha = UsableAlphaPage(src);
  // An 8-bit destination is accepted only from an 8-bit source without a usable alpha page. A
  // 24-bit destination takes either depth.
  if (dst->paletted && !(src->paletted && !alpha)) return Refusal("grp_extcopy", "転送先に8ビットは指定できません");
  Blit b = ClipBlit(a, src, dst);
  if (b.empty) return nullptr;
  const int32_t level = a.Or(8, 0);
  // The source's alpha page, when usable, selects the per-pixel blend; otherwise the level alone
  // steers it. The destination's alpha page is left alone in both cases.
  if (alpha) AlphaBlendByPage(src, &b.s, dst, &b.d, level);
  else PageBlendRect(src, &b.s, dst, &b.d, level);
  MarkDirty(dst, b.d);
  return nullptr;
}

static const char *MaskCopy(int32_t n, const int32_t *arg, int reverse) {
  Args a(n, arg);
  const char *name = reverse ? "grp_revmulcopy" : "grp_mulcopy";
  PageRecord *src, *dst;
  if (const char *m = FindPair(a, name, &src, &dst)) return m;
  // Both pages must be 8-bit, because the kernels below work on masks of one byte per pixel.
  if (!src->paletted || !dst->paletted) return Refusal(name, "転送元、転送先共にに8ビットしか指定できません");
  Blit b = ClipBlit(a, src, dst);
  if (b.empty) return nullptr;
  if (reverse) RevMulCopyMask8(src, &b.s, dst, &b.d);
  else MulCopyMask8(src, &b.s, dst, &b.d);
  MarkDirty(dst, b.d);
  return nullptr;
}

const char *GrpMulCopy(int32_t n, const int32_t *arg) { return MaskCopy(n, arg, 0); }
const char *GrpRevMulCopy(int32_t n, const int32_t *arg) { return MaskCopy(n, arg, 1); }
