// Test pages filled with repeatable noise, snapshots of their bytes, and the
// byte-rule references written straight from the documented formulas.
#pragma once
#include <stdint.h>

#include <vector>

#include "graphics/page.h"

struct Noise {
  uint32_t state;
  uint8_t Next() {
    state = state * 1103515245u + 12345u;
    return static_cast<uint8_t>(state >> 16);
  }
};

inline void FillNoise(PageRecord *page, uint32_t seed) {
  Noise n{seed};
  for (int32_t i = 0; i < page->stride * page->height; ++i) page->bits[i] = n.Next();
  if (page->palette)
    for (int i = 0; i < 1024; ++i) page->palette[i] = (i & 3) == 3 ? 0 : n.Next();
}

// Noise-filled pages made for one test and released (forced) when it ends.
struct Pages {
  std::vector<PageRecord *> made;
  PageRecord *Make(int w, int h, int paletted, uint32_t seed) {
    PageRecord *p = CreatePageDib(w, h, paletted, 0);
    FillNoise(p, seed);
    made.push_back(p);
    return p;
  }
  ~Pages() {
    for (PageRecord *p : made) ReleasePage(p, 1);
  }
};

inline std::vector<uint8_t> Snapshot(const PageRecord *page) {
  return std::vector<uint8_t>(page->bits, page->bits + page->stride * page->height);
}

inline uint8_t *Px(const PageRecord *page, int x, int y) {
  return page->bits + y * page->stride + x * (page->paletted ? 1 : 3);
}

inline const uint8_t *Px(const std::vector<uint8_t> &snap, const PageRecord *page, int x, int y) {
  return snap.data() + y * page->stride + x * (page->paletted ? 1 : 3);
}

inline bool InRect(const Rect &r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

// Expected bytes of a destination page after a two-rectangle operation: outside the
// destination rectangle the old bytes (padding included), inside rule(old, x - dx, y - dy).
template <class Rule>
std::vector<uint8_t> ExpectPerPixel(const std::vector<uint8_t> &old, const PageRecord *dst, const Rect &d, Rule rule) {
  std::vector<uint8_t> out = old;
  const int bpp = dst->paletted ? 1 : 3;
  for (int y = d.y; y < d.y + d.h; ++y)
    for (int x = d.x; x < d.x + d.w; ++x) rule(out.data() + y * dst->stride + x * bpp, x - d.x, y - d.y);
  return out;
}
