// The outline ("fuchidori") copy: a code page picks, per pixel, one of 256 table
// entries whose mode byte says how the entry's colour, the source and the destination
// combine, and how the destination's transparency follows when both pages carry one.
#include "graphics/kernel_surface.h"
#include "graphics/transform_copy.h"

namespace {

inline uint8_t Min3(int a, int b, int c) { return uint8_t(a < b ? (a < c ? a : c) : (b < c ? b : c)); }

// One pixel: d destination, s source (blue, green, red), entry the table element;
// da/sa the alpha bytes, or null without alpha pages.
inline void OutlinePixel(uint8_t *d, const uint8_t *s, uint32_t entry, uint8_t *da, const uint8_t *sa) {
  const int mode = int(entry >> 24);
  const int col[3] = {int((entry >> 16) & 255), int((entry >> 8) & 255), int(entry & 255)};
  if (mode == 0) {
    d[0] = s[0], d[1] = s[1], d[2] = s[2];
  } else if (mode < 16) {
    for (int c = 0; c < 3; ++c) d[c] = uint8_t((d[c] * mode + s[c] * (15 - mode)) / 15);
  } else if (mode < 32) {
    for (int c = 0; c < 3; ++c) d[c] = uint8_t(s[c] + col[c] > 255 ? 255 : s[c] + col[c]);
  } else if (mode < 48) {
    for (int c = 0; c < 3; ++c) d[c] = uint8_t(s[c] - col[c] < 0 ? 0 : s[c] - col[c]);
  } else if (mode < 80) {
    return;
  } else if (mode < 96) {
    for (int c = 0; c < 3; ++c) d[c] = uint8_t(d[c] + col[c] > 255 ? 255 : d[c] + col[c]);
    return;
  } else if (mode < 112) {
    for (int c = 0; c < 3; ++c) d[c] = uint8_t(d[c] - col[c] < 0 ? 0 : d[c] - col[c]);
    return;
  } else if (mode < 128 || mode >= 192) {
    return;
  } else {
    d[0] = uint8_t(col[0]), d[1] = uint8_t(col[1]), d[2] = uint8_t(col[2]);
    if (da) *da = mode == 128 ? uint8_t((*da * *sa) >> 8) : Min3(*da, *sa, (mode & 15) * 17);
    return;
  }
  if (da) *da = *sa;  // modes 0 to 47 take the source's transparency
}

int32_t Outline(const PageRecord *src, PageRecord *dst, const PageRecord *code, const Rect *srect, const Rect *drect,
                const uint32_t table[256], int withAlpha) {
  if (!src || !dst || !code || src->paletted || dst->paletted || !code->paletted) return -1;
  const Surface so = PageSurface(src), de = PageSurface(dst), co = PageSurface(code);
  if (!RectPairInside(so, *srect, de, *drect) || !RectInside(co, *srect)) return -1;
  PageRecord *dap = withAlpha ? UsableAlphaPage(dst) : nullptr;
  const PageRecord *sap = withAlpha ? UsableAlphaPage(src) : nullptr;
  if (!dap || !sap) dap = nullptr, sap = nullptr;
  const Surface da = dap ? PageSurface(dap) : Surface{}, sa = sap ? PageSurface(sap) : Surface{};
  const Rect s = *srect, d = *drect;
  for (int32_t y = 0; y < s.h; ++y) {
    const uint8_t *in = SurfaceRow(so, s.x, s.y + y), *codes = SurfaceRow(co, s.x, s.y + y);
    uint8_t *out = SurfaceRow(de, d.x, d.y + y);
    uint8_t *aout = dap ? SurfaceRow(da, d.x, d.y + y) : nullptr;
    const uint8_t *ain = sap ? SurfaceRow(sa, s.x, s.y + y) : nullptr;
    for (int32_t x = 0; x < s.w; ++x)
      OutlinePixel(out + 3 * x, in + 3 * x, table[codes[x]], aout ? aout + x : nullptr, ain ? ain + x : nullptr);
  }
  return 0;
}

}  // namespace

int32_t PageOutlineCopyAlpha(const PageRecord *src, PageRecord *dst, const PageRecord *code, const Rect *srect,
                             const Rect *drect, const uint32_t table[256]) {
  return Outline(src, dst, code, srect, drect, table, 1);
}

int32_t PageOutlineCopy(const PageRecord *src, PageRecord *dst, const PageRecord *code, const Rect *srect,
                        const Rect *drect, const uint32_t table[256]) {
  return Outline(src, dst, code, srect, drect, table, 0);
}
