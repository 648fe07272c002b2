// Mask reduction on synthetic drawing pages (weights, block offsets, samples outside
// the page), the scale-1 copy, the bold pass, and the edge-style table.
#include <gtest/gtest.h>
#include <stdint.h>

#include <vector>

#include "graphics/font_edge.h"
#include "graphics/glyph_reduce.h"

namespace {

struct Drawing {
  std::vector<uint8_t> bytes;
  GlyphSurface s;
  Drawing(int32_t w, int32_t h, uint8_t fill = 255) : bytes(static_cast<size_t>((w + 3) / 4 * 4) * h, fill) {
    s = {bytes.data(), w, h, (w + 3) / 4 * 4};
  }
  void Set(int32_t x, int32_t y, uint8_t v) { bytes[y * s.stride + x] = v; }
};

TEST(GlyphMasks, BlockWeightsCountTheCentreTwice) {
  // One ink sample at each position of a 4 x 4 block: an edge sample removes 255 of the
  // 20-weight sum, a central one 510.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      Drawing d(4, 4);
      d.Set(c, r, 0);
      const bool centre = (r == 1 || r == 2) && (c == 1 || c == 2);
      EXPECT_EQ(ReduceBlock4(d.s, 0, 0), centre ? (18 * 255) / 20 : (19 * 255) / 20) << r << "," << c;
    }
  Drawing ink(4, 4, 0);
  EXPECT_EQ(ReduceBlock4(ink.s, 0, 0), 0);
  Drawing grey(4, 4, 100);
  EXPECT_EQ(ReduceBlock4(grey.s, 0, 0), 100);
  // Only the outer ring inked: 12 samples of weight 1.
  Drawing ring(4, 4, 0);
  ring.Set(1, 1, 255), ring.Set(2, 1, 255), ring.Set(1, 2, 255), ring.Set(2, 2, 255);
  EXPECT_EQ(ReduceBlock4(ring.s, 0, 0), (8 * 255) / 20);
}

TEST(GlyphMasks, ReductionReadsBlocksFromTheStartColumnAndTreatsOutsideAsBackground) {
  // Ink in columns 9..20 and rows 1..7 of a 24 x 8 page.
  Drawing d(24, 8);
  for (int y = 1; y < 8; ++y)
    for (int x = 9; x <= 20; ++x) d.Set(x, y, 0);
  uint8_t out[2][4];
  ReduceGlyph4(d.s, 8, 2, 4, &out[0][0], 4);
  // Column block 0 covers x 8..11 (x 8 blank), blocks 1 and 2 are inked, block 3 covers
  // x 20..23 (only x 20 inked); row block 0 has its first row blank.
  EXPECT_EQ(out[0][0], (7 * 255) / 20);  // row 0 (4 samples) and x 8 in rows 1..3
  EXPECT_EQ(out[0][1], (4 * 255) / 20);
  EXPECT_EQ(out[1][0], (4 * 255) / 20);
  EXPECT_EQ(out[1][1], 0);
  EXPECT_EQ(out[1][2], 0);
  EXPECT_EQ(out[1][3], (6 + 6 + 4) * 255 / 20);  // x 21..23 blank: weights 6, 6 and 4
  // Blocks that reach past the page's right edge or start left of it read background.
  uint8_t edge[4];
  ReduceGlyph4(d.s, 20, 2, 2, edge, 2);
  EXPECT_EQ(edge[1], 255);
  ReduceGlyph4(d.s, -4, 2, 1, edge, 1);
  EXPECT_EQ(edge[0], 255);
}

TEST(GlyphMasks, ScaleOneCopiesAndBoldWidensByOnePixel) {
  Drawing d(8, 3);
  d.Set(5, 1, 0);
  uint8_t out[3][4];
  CopyGlyph1(d.s, 3, 3, 4, &out[0][0], 4);
  EXPECT_EQ(out[1][2], 0);
  EXPECT_EQ(out[1][1], 255);
  EXPECT_EQ(out[0][3], 255);
  CopyGlyph1(d.s, 6, 1, 4, &out[0][0], 4);  // columns 8 and 9 lie outside
  EXPECT_EQ(out[0][3], 255);

  uint8_t m[3][4] = {{255, 255, 255, 255}, {255, 255, 0, 255}, {255, 255, 255, 255}};
  BoldenMask(&m[0][0], 4, 3, 4);
  // The ink spreads left, up and up-left; the last row and last column stay.
  const uint8_t want[3][4] = {{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 255, 255, 255}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(m[r][c], want[r][c]) << r << "," << c;
  uint8_t lone[2][2] = {{255, 255}, {255, 0}};
  BoldenMask(&lone[0][0], 2, 2, 1);  // one column: nothing to do
  EXPECT_EQ(lone[0][0], 255);
}

TEST(GlyphMasks, EdgeStyleTable) {
  struct Case {
    int32_t size, edge;
    int shadow, outline;
    int count;
    EdgePass first;
    int32_t growW, growH;
  } cases[] = {
      {20, 0x00000000, 1, 1, 1, {2, 1, 0}, 3, 1},               // black shadow at (E, J)
      {20, 0x01000000, 1, 1, 8, {1, 1, 0}, 3, 1},               // black outline one pixel around
      {8, 0x00123456, 1, 1, 1, {1, 1, 0x123456}, 2, 1},         // E = J = 1
      {36, 0x02000000 | 0xFF, 1, 1, 10, {2, 2, 0xFF}, 9, 4},    // outline then (2J,2J), (2J,J)
      {36, 0x03000000 | 0x10, 1, 1, 10, {4, 4, 0x808090}, 9, 4},
      {20, 0x04000000 | 0x20, 1, 1, 10, {2, 2, 0x505070}, 5, 2},
      {20, 0x04000000 | 0x20, 0, 1, 8, {1, 1, 0x20}, 5, 2},     // no shadow setting
      {20, 0x04000000 | 0x20, 1, 0, 2, {2, 2, 0x505070}, 5, 2}, // no outline setting
      {20, 0x04000000 | 0x20, 0, 0, 0, {0, 0, 0}, 5, 2},        // still grows
      {20, 0x05000000 | 0x20, 1, 1, 10, {3, 2, 0x505070}, 5, 2},
      {20, 0x06000000 | 0x20, 1, 1, 10, {2, 2, 0x20}, 5, 2},
      {20, 0x07000000 | 0x20, 1, 1, 10, {2, 2, 0x20}, 5, 2},
      {20, 0x08000000, 1, 1, 0, {0, 0, 0}, 0, 0},
      {20, -1, 1, 1, 0, {0, 0, 0}, 0, 0},
  };
  for (const Case &c : cases) {
    const EdgePlan p = PlanEdge(c.size, c.edge, c.shadow, c.outline);
    SCOPED_TRACE(testing::Message() << "size " << c.size << " edge " << std::hex << c.edge << " settings " << c.shadow << c.outline);
    EXPECT_EQ(p.count, c.count);
    if (c.count) {
      EXPECT_EQ(p.passes[0].dx, c.first.dx);
      EXPECT_EQ(p.passes[0].dy, c.first.dy);
      EXPECT_EQ(p.passes[0].colour, c.first.colour);
    }
    EXPECT_EQ(p.growWidth, c.growW);
    EXPECT_EQ(p.growHeight, c.growH);
  }
  // The outline set in its order, and style 3's lighter shadows before it.
  const EdgePlan outline = PlanEdge(20, 0x01000000, 1, 1);
  const int32_t want[8][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {1, 0}, {-1, 0}, {0, -1}, {0, 1}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(outline.passes[i].dx, want[i][0]);
    EXPECT_EQ(outline.passes[i].dy, want[i][1]);
  }
  const EdgePlan s3 = PlanEdge(36, 0x03000000, 1, 1);
  EXPECT_EQ(s3.passes[1].dx, 4);
  EXPECT_EQ(s3.passes[1].dy, 2);
  EXPECT_EQ(s3.passes[2].colour, 0);
  const EdgePlan s2 = PlanEdge(36, 0x02000000, 1, 1);
  EXPECT_EQ(s2.passes[9].dx, 4);
  EXPECT_EQ(s2.passes[9].dy, 2);
}

}  // namespace
