// Animation on a script clock the test sets: moves with every easing, frame tables
// (loops, held keys, late frames, frame numbers far outside the source), level tables,
// the cross-fade, rotation and scale, and the transform render's pixels against a
// reference computed here from the rotating copy's documented sampling.
#include <math.h>

#include "tests/graphics/sprites/sprite_fixture.h"

namespace sprite_test {
namespace {

class SpriteAnimate : public SpriteTest {
 protected:
  // A 24-bit page whose pixel (x, y) has blue x + 16 y + 1 and green 7.
  static PageRecord *Numbered(int w, int h) {
    PageRecord *p = CreatePage24(w, h, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t *px = Pixel(p, x, y);
        px[0] = uint8_t(x + 16 * y + 1);
        px[1] = 7;
        px[2] = 0;
      }
    return p;
  }
  static void Move(SpriteRecord *s, int64_t fromX, int64_t fromY, int64_t toX, int64_t toY, uint32_t word) {
    s->x = int32_t(fromX);
    s->y = int32_t(fromY);
    s->moveStartX = fromX;
    s->moveStartY = fromY;
    s->moveDistX = toX - fromX;
    s->moveDistY = toY - fromY;
    s->moveDuration = int32_t(word & EASE_DURATION_MASK);
    s->moveEasing = word & EASE_MASK;
    s->moveStart = 1000;
    s->moveState = MOVE_MOVING;
  }
  static void Frames(SpriteRecord *s, std::initializer_list<SpriteKey> keys) {
    int i = 0;
    for (const SpriteKey &k : keys) s->frameKeys[i++] = k;
    s->frame = KeyClock{ANIM_RUNNING, 1000, 0, -1, i};
  }
  static void At(SpriteRecord *s, int32_t ms) {
    SetTime(ms);
    UpdateSprite(s);
  }
};

TEST_F(SpriteAnimate, MovesAtChosenTimesForEveryEasing) {
  struct Case {
    uint32_t easing;
    int x, y;  // at 500 ms of a 1000 ms move from (0, 0) to (100, 100)
  } cases[] = {
      {0, 50, 50},
      {EASE_X_DECEL, 70, 50},  // 100 sin(pi / 4), truncated
      {EASE_X_ACCEL, 29, 50},
      {EASE_Y_DECEL, 50, 70},
      {EASE_Y_ACCEL | EASE_X_DECEL, 70, 29},
  };
  SpriteRecord *s = Placed(Solid(4, 4, 1), Solid(200, 200, 0), 0, 0);
  for (const Case &c : cases) {
    Move(s, 0, 0, 100, 100, 1000 | c.easing);
    At(s, 1500);
    EXPECT_EQ(s->x, c.x) << std::hex << c.easing;
    EXPECT_EQ(s->y, c.y) << std::hex << c.easing;
    EXPECT_EQ(s->moveState, MOVE_MOVING);
    At(s, 2000);
    EXPECT_EQ(s->x, 100);
    EXPECT_EQ(s->moveState, MOVE_ARRIVED);
  }
}

// Pixels at chosen times: a decelerating move and a frame table, recomposed on the front buffer.
TEST_F(SpriteAnimate, PixelsFollowTheMoveAndTheFrames) {
  PageRecord *src = Numbered(40, 10);
  SpriteRecord *s = CreateSprite(src, 0, 0, 10, 10, Front());
  Move(s, 0, 100, 100, 100, 1000 | EASE_X_DECEL);
  Frames(s, {{0, 300}, {3, 300}});
  SetTime(1500);
  UpdateSprites();
  EXPECT_EQ(s->x, 70);
  EXPECT_EQ(Blue(Front(), 70, 100), Blue(src, 30, 0));  // 500 ms: frame 3's first pixel, at x 70
  EXPECT_EQ(Blue(Front(), 79, 109), Blue(src, 39, 9));
  SetTime(1700);
  UpdateSprites();
  EXPECT_EQ(s->x, 89);  // 100 sin(0.7 pi / 2)
  EXPECT_EQ(Blue(Front(), 89, 100), Blue(src, 0, 0));  // 700 ms: frame 0 again
  EXPECT_EQ(Blue(Front(), 70, 100), Blue(src, 30, 0));  // the old place is not cleared
}

TEST_F(SpriteAnimate, AJumpTakesEffectAtTheNextFrameFromItsStart) {
  PageRecord *dest = Solid(640, 480, 0);
  SpriteRecord *s = Placed(Solid(10, 10, 1), dest, 0, 0);
  Move(s, 500, 0, 10, 20, 0);  // the old rectangle is the one at the start (500, 0)
  s->x = 0;
  At(s, 1000);
  EXPECT_EQ(s->x, 10);
  EXPECT_EQ(s->y, 20);
  EXPECT_EQ(s->marked, 1);
  EXPECT_EQ(DirtyCells(dest), (std::vector<std::pair<int, int>>{{0, 0}, {12, 0}}));
}

TEST_F(SpriteAnimate, HugeMovesNeverOverflow) {
  SpriteRecord *s = Placed(Solid(4, 4, 1), Solid(20, 20, 0), 0, 0);
  Move(s, -2147483647 - 1, 0, 2147483647, 0, 1000 | EASE_X_DECEL);
  At(s, 1500);
  EXPECT_NEAR(double(s->x), -2147483648.0 + 4294967295.0 * sin(kSpritePi / 4), 2.0);
  At(s, 2000);
  EXPECT_EQ(s->x, 2147483647);
  Move(s, 0, 0, 50, 0, 0x80000005u);  // a negative duration jumps
  At(s, 1000);
  EXPECT_EQ(s->x, 50);
}

TEST_F(SpriteAnimate, FrameTablesLoopHoldAndCatchUp) {
  PageRecord *src = Numbered(40, 20);
  SpriteRecord *s = CreateSprite(src, 0, 0, 10, 10, Solid(40, 40, 0));
  Frames(s, {{0, 100}, {1, 100}});
  At(s, 1000);
  EXPECT_EQ(s->clipX, 0);
  At(s, 1100);
  EXPECT_EQ(s->clipX, 10);
  EXPECT_EQ(s->frame.state, ANIM_RUNNING);
  At(s, 1200);
  EXPECT_EQ(s->clipX, 0);
  EXPECT_EQ(s->frame.state, ANIM_WRAPPED);  // pairs only: wraps and runs on
  // Row by row: 4 frames per row of the 40-wide source; -2 is the initial clip.
  s->initialClipX = 3;
  s->initialClipY = 4;
  Frames(s, {{5, 100}, {-2, -1}});
  At(s, 1000);
  EXPECT_EQ(s->clipX, 10);
  EXPECT_EQ(s->clipY, 10);
  At(s, 1100);
  EXPECT_EQ(s->clipX, 3);
  EXPECT_EQ(s->clipY, 4);
  EXPECT_EQ(s->frame.state, ANIM_STOPPED);  // held on the last key
  // A late frame steps through at most 100 keys.
  Frames(s, {{0, 1}, {1, 1}, {2, 1}});
  At(s, 1000);
  At(s, 1000 + 100000);
  EXPECT_EQ(s->frame.index, 100 % 3);
}

TEST_F(SpriteAnimate, FrameNumbersFarOutsideTheSourceDrawNothingOutside) {
  PageRecord *dest = Solid(40, 40, 9);
  SpriteRecord *s = CreateSprite(Numbered(40, 20), 0, 0, 10, 10, dest);
  s->x = s->y = 0;
  for (int32_t frame : {-1, 2147483647, -2147483647 - 1, 1000000}) {
    Frames(s, {{frame, -1}});
    UpdateSprites();
    SetTime(1000);
    EXPECT_EQ(Blue(dest, 0, 0), 9) << frame;
  }
}

TEST_F(SpriteAnimate, LevelTablesRunFromTheCurrentLevel) {
  SpriteRecord *s = Placed(Solid(4, 4, 1), Solid(20, 20, 0), 0, 0);
  auto table = [&](std::initializer_list<SpriteKey> keys) {
    int i = 0;
    for (const SpriteKey &k : keys) s->levelKeys[i++] = k;
    s->levelKeys[i] = SpriteKey{s->levelKeys[i - 1].value, -1};
    s->previousLevel = s->level;
    s->levelAnim = KeyClock{ANIM_RUNNING, 1000, 0, -1, i + 1};
  };
  s->level = 255;
  table({{0, 200}});
  At(s, 1100);
  EXPECT_EQ(s->level, 127);  // (100 x 0 + 100 x 255) / 200
  At(s, 1200);
  EXPECT_EQ(s->level, 0);
  EXPECT_EQ(s->levelAnim.state, ANIM_STOPPED);
  // A held level different from the last pair's is where the table ends.
  table({{100, 200}, {50, -1}});
  At(s, 1100);
  EXPECT_EQ(s->level, 50);
  At(s, 1300);
  EXPECT_EQ(s->level, 50);
  // Levels outside 0..255 and very long keys: clamped, in 64 bits.
  table({{-5000, 2000000000}});
  At(s, 1000 + 1999999999);
  EXPECT_EQ(s->level, 0);
  table({{1000, 10}});
  At(s, 1010);
  EXPECT_EQ(s->level, 255);
}

TEST_F(SpriteAnimate, CrossfadeBlendsTheNextFrameOverTheKey) {
  PageRecord *src = CreatePage24(20, 10, 0);
  FillPage(src, 0, 0, 0);
  for (int y = 0; y < 10; ++y)
    for (int x = 10; x < 20; ++x) Pixel(src, x, y)[0] = 200;
  SpriteRecord *s = CreateSprite(src, 0, 0, 10, 10, Front());
  s->x = s->y = 0;
  s->crossfade = 1;
  s->newFrame = 1;
  s->crossfadePage = CreatePage24(10, 10, 0);
  Frames(s, {{0, 100}, {1, 100}});
  SetTime(1000);
  UpdateSprites();  // key 0 begins: frame 1 is still invisible
  EXPECT_EQ(Blue(s->crossfadePage, 5, 5), 0);
  SetTime(1050);
  UpdateSprites();  // 50 ms in: level 255 - 50 x 255 / 100 = 128
  EXPECT_EQ(Blue(s->crossfadePage, 5, 5), (0 * 129 + 200 * 128) >> 8);
  EXPECT_EQ(Blue(Front(), 5, 5), Blue(s->crossfadePage, 5, 5));
  SetTime(1060);
  UpdateSprites();  // within 50 ms of the last refresh: unchanged
  EXPECT_EQ(Blue(s->crossfadePage, 5, 5), 100);
}

TEST_F(SpriteAnimate, RotationAndScaleTimes) {
  SpriteRecord *s = Placed(Solid(100, 100, 1), Front(), 320, 240);
  s->transform = 1;
  s->rotateState = ROTATE_CONTINUOUS;
  s->startAngle = 0;
  s->targetAngle = 90;
  s->rotateStart = 1000;
  s->rotateDuration = 1000;
  At(s, 6000);
  EXPECT_FLOAT_EQ(s->angle, 450.0f);
  // A 100 x 100 clip at scale 1.0 gets a 200 x 200 buffer (r = 70, n = 2).
  EXPECT_EQ(s->bufferW, 200);
  EXPECT_EQ(s->bufferH, 200);
  EXPECT_EQ(s->bufferX, 220);
  EXPECT_EQ(s->bufferY, 140);
  // A scale key with easing in its duration word.
  ScaleAnim &a = s->xScale;
  a.keys[0] = ScaleKey{3.0f, int32_t(1000 | EASE_X_DECEL)};
  a.keys[1] = ScaleKey{3.0f, -1};
  a.previous = 1.0f;
  a.state = ANIM_RUNNING;
  a.start = 6000;
  a.index = -1;
  a.duration = 0;
  a.count = 2;
  At(s, 6500);
  EXPECT_NEAR(a.value, 1.0 + 2.0 * sin(kSpritePi / 4), 1e-5);
  At(s, 7500);
  EXPECT_FLOAT_EQ(a.value, 3.0f);
  EXPECT_EQ(a.state, ANIM_STOPPED);
  // Scale 0 and huge scales stay bounded (the buffer is cut to the client area).
  for (float v : {0.0f, 1e30f, -1e30f}) {
    a.value = v;
    s->renderTime = 0;
    At(s, 8000);
    EXPECT_LE(s->bufferW, 640);
    EXPECT_LE(s->bufferH, 480);
  }
}

// The rotating copy's nearest sampling in 16.16 fixed point, written from its
// documented steps for a 24-bit source and destination without alpha pages.
void ReferenceRotate(const PageRecord *src, Rect s, PageRecord *dst, Rect d, double angle, double zx, double zy) {
  const Rect sc = s, dc = d;
  ASSERT_EQ(ClipRectToPage(src, &s), 0);
  ASSERT_EQ(ClipRectToPage(dst, &d), 0);
  const double t = -angle * 0.017453292519444445;
  const int32_t ux = int32_t(cos(t) * 65536 / zx), vx = int32_t(sin(t) * 65536 / zy);
  const int32_t uy = int32_t(-sin(t) * 65536 / zx), vy = int32_t(cos(t) * 65536 / zy);
  const int32_t cx = sc.x + sc.w / 2, cy = sc.y + sc.h / 2, ex = dc.x + dc.w / 2, ey = dc.y + dc.h / 2;
  uint32_t U = uint32_t(cx) * 65536u - uint32_t(ux) * uint32_t(ex - d.x) - uint32_t(uy) * uint32_t(ey - d.y);
  uint32_t V = uint32_t(cy) * 65536u - uint32_t(vx) * uint32_t(ex - d.x) - uint32_t(vy) * uint32_t(ey - d.y);
  for (int32_t row = 0; row < d.h; ++row, U += uint32_t(uy), V += uint32_t(vy)) {
    uint32_t u = U, v = V;
    for (int32_t col = 0; col < d.w; ++col, u += uint32_t(ux), v += uint32_t(vx)) {
      const int32_t su = int32_t(u), sv = int32_t(v);
      if (su < s.x * 65536 || su >= (s.x + s.w) * 65536 || sv < s.y * 65536 || sv >= (s.y + s.h) * 65536) continue;
      const uint8_t *from = Pixel(src, su >> 16, sv >> 16);
      uint8_t *to = Pixel(dst, d.x + col, d.y + row);
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
    }
  }
}

TEST_F(SpriteAnimate, RotatedAndScaledPixelsMatchTheReference) {
  PageRecord *src = Numbered(30, 20);
  SpriteRecord *s = CreateSprite(src, 0, 0, 30, 20, Front());
  s->transform = 1;
  s->x = 300;
  s->y = 200;
  s->angle = 30.0f;
  s->xScale.value = 1.5f;
  s->yScale.value = 0.75f;
  SetTime(1000);
  UpdateSprites();
  // r = sqrt(15^2 + 10^2) = 18.03, n = (27 + 51) / 50 = 1: a 100 x 100 square at (250, 150).
  ASSERT_NE(s->buffer, nullptr);
  ASSERT_EQ(s->bufferW, 100);
  EXPECT_EQ(s->bufferX, 250);
  EXPECT_EQ(s->bufferY, 150);
  PageRecord *expect = CreatePage24(100, 100, 0);
  FillPage(expect, 1, 7, 0);  // the source's first pixel
  ReferenceRotate(src, Rect{0, 0, 30, 20}, expect, Rect{0, 0, 100, 100}, 30.0, 1.5, 0.75);
  int differing = 0, drawn = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      const uint8_t *e = Pixel(expect, x, y), *g = Pixel(Front(), 250 + x, 150 + y);
      differing += e[0] != g[0] || e[1] != g[1] || e[2] != g[2];
      drawn += e[0] != 1;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(drawn, 300);
  EXPECT_EQ(Blue(Front(), 249, 200), 0);  // nothing left of the square
}

TEST_F(SpriteAnimate, ASquareCutAtTheLeftEdgeKeepsItsCentre) {
  PageRecord *src = Numbered(10, 10);
  SpriteRecord *s = CreateSprite(src, 0, 0, 10, 10, Front());
  s->transform = 1;
  s->x = 20;
  s->y = 300;
  SetTime(1000);
  UpdateSprites();
  // n = (7 + 51) / 50 = 1: the square would start at -30; its visible 70 columns remain.
  EXPECT_EQ(s->bufferX, 0);
  EXPECT_EQ(s->bufferW, 70);
  EXPECT_EQ(s->bufferH, 100);
  EXPECT_EQ(Blue(Front(), 20, 300), Blue(src, 5, 5));  // the image stays centred on (20, 300)
  EXPECT_EQ(Blue(Front(), 15, 295), Blue(src, 0, 0));
}

TEST_F(SpriteAnimate, ASameSizeBufferIsReused) {
  SpriteRecord *s = Placed(Numbered(10, 10), Front(), 200, 200);
  s->transform = 1;
  SetTime(1000);
  UpdateSprites();
  PageRecord *first = s->buffer;
  const int pages = CountPages();
  s->angle = 45.0f;
  s->renderTime = 0;
  UpdateSprites();
  EXPECT_EQ(s->buffer, first);
  s->xScale.value = 40.0f;  // a bigger square: the old buffer goes first
  s->renderTime = 0;
  UpdateSprites();
  EXPECT_EQ(CountPages(), pages);
  EXPECT_GT(s->bufferW, 100);
}

}  // namespace
}  // namespace sprite_test
