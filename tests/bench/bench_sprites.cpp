// Sprite recomposition at 800x600, the per-frame hot path: 64 sprites tiling the whole
// front buffer (opaque, at level 128, additive), and one full-screen sprite rotated and
// scaled through its transform buffer, each beside memcpy of the screen's bytes.
#include <stdint.h>
#include <string.h>

#include <vector>

#include "graphics/invalidate.h"
#include "graphics/page.h"
#include "graphics/presentation_seam.h"
#include "graphics/sprite.h"
#include "graphics/sprite_compose.h"
#include "graphics/sprite_config.h"
#include "tests/bench/bench.h"

namespace {

// Times invalidating the whole front page and running UpdateSprites against a memcpy of equal
// size. Screen sets up the global page and the hooks that lead to it, and its destructor releases
// the sprites and page and clears the hooks. In between, one noise page is the source for a grid
// of tiles in three blend setups, then for a single transformed sprite.
const int kW = 800, kH = 600;
PageRecord *g_front;

PageRecord *NoisePage(int w, int h, uint32_t seed) {
  PageRecord *p = CreatePage24(w, h, 0);
  for (int i = 0; i < p->stride * h; ++i) p->bits[i] = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
  return p;
}

// An 800x600 front buffer with its dirty record, and the design size to match.
struct Screen {
  Screen() {
    SetSpriteConfigSource([] { return SpriteConfig{kW, kH, 1000}; });
    g_front = CreatePage24Clear(kW, kH, 0);
    // The lambda captures nothing and reads g_front at each call, so the page is created first.
    SetPresentationSeam(PresentationSeam{[] { return g_front; }, nullptr});
    CreateFrontBufferDirtyRecord(1);
  }
  ~Screen() {
    ReleaseSpriteAll();
    ReleasePage(g_front, 1);
    SetPresentationSeam(PresentationSeam{nullptr, nullptr});
    SetSpriteConfigSource(nullptr);
  }
};

void RecomposeWholeScreen() {
  InvalidatePageRect(g_front, 0, 0, kW, kH);
  UpdateSprites();
}

}  // namespace

BENCH(sprites_800x600) {
  Screen screen;
  std::vector<uint8_t> a(size_t(g_front->stride) * kH), b(a.size());
  auto memcpyScreen = [&] { memcpy(b.data(), a.data(), a.size()); };

  PageRecord *tiles = NoisePage(kW, kH, 7);
  std::vector<SpriteRecord *> sprites;
  for (int k = 0; k < 64; ++k) {
    // Cells are 100 by 75 pixels, filled row by row: k = 10 gives column 2, row 1, so x = 200 and
    // y = 75. The same offsets also place the sprite, so tiles do not overlap.
    const int x = (k % 8) * (kW / 8), y = (k / 8) * (kH / 8);
    SpriteRecord *s = CreateSprite(tiles, x, y, kW / 8, kH / 8, g_front);
    s->x = x;
    s->y = y;
    sprites.push_back(s);
  }
  struct Mode {
    const char *name;
    int32_t level, blend;
  } modes[] = {
      {"64 sprites recomposed, opaque", 0, BLEND_NORMAL},
      {"64 sprites recomposed, level 128", 128, BLEND_NORMAL},
      {"64 sprites recomposed, additive", 0, BLEND_ADD},
  };
  for (const Mode &m : modes) {
    for (SpriteRecord *s : sprites) s->level = m.level;
    // Level is set per sprite, but the blend mode belongs to the shared page and must be restored
    // before the next sprite uses it.
    tiles->blendMode = m.blend;
    BenchReportRatio(m.name, BenchSpeedRounds(memcpyScreen, RecomposeWholeScreen), "memcpy");
  }
  for (SpriteRecord *s : sprites) FreeSprite(s);
  tiles->blendMode = BLEND_NORMAL;

  SpriteRecord *turned = CreateSprite(tiles, 0, 0, kW, kH, g_front);
  turned->transform = 1;
  turned->x = kW / 2;
  turned->y = kH / 2;
  turned->angle = 30.0f;
  turned->xScale.value = 0.8f;
  turned->yScale.value = 0.7f;
  BenchReportRatio("800x600 sprite rotated and scaled, rendered and recomposed",
                   BenchSpeedRounds(memcpyScreen,
                                    [&] {
                                      // Cleared in every round so that the transform is rendered
                                      // again, not just recomposed from an earlier result.
                                      turned->renderTime = 0;
                                      RecomposeWholeScreen();
                                    }),
                   "memcpy");
  FreeSprite(turned);
  ReleasePage(tiles, 1);
}
