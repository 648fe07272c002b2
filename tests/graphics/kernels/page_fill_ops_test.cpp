// The fill, copy and blend built-ins' work on page handles: refusal messages, the
// optional arguments, alpha pages carried along, and huge script coordinates.
#include <gtest/gtest.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "graphics/page_fill_ops.h"
#include "tests/graphics/kernels/pixel_fixture.h"

namespace {

// Tests make noise pages with Make, call an operation on their handles with Run and compare pixels
// with earlier snapshots. Pages need no release in the tests themselves.
class FillOps : public testing::Test {
 protected:
  // FirstPage is asked anew each time because releasing a page can also release the alpha page it
  // owns, which would leave a remembered next page dangling.
  void TearDown() override {
    while (FirstPage()) ReleasePage(FirstPage(), 1);
  }
  // The same size, depth and seed give the same bytes again; a paletted page also gets a noise
  // palette.
  PageRecord *Make(int w, int h, int paletted, uint32_t seed) {
    PageRecord *p = CreatePageDib(w, h, paletted, 0);
    FillNoise(p, seed);
    return p;
  }
  // The length of args is the argument count the operation sees, so a shorter list leaves optional
  // arguments out. A null message, meaning success, becomes an empty string.
  static std::string Run(PageFillOp op, std::vector<int32_t> args) {
    const char *m = op(static_cast<int32_t>(args.size()), args.data());
    return m ? m : "";
  }
};

TEST_F(FillOps, RefusalsNameTheBuiltIn) {
  PageRecord *p24 = Make(4, 4, 0, 1), *p8 = Make(4, 4, 1, 2);
  // The handle in dead is read while its page still exists and the page is released right after,
  // so it is a handle that was once valid and not just a random number.
  const int32_t h24 = PageHandle(p24), h8 = PageHandle(p8), dead = PageHandle(Make(1, 1, 0, 0));
  ReleasePage(PageFromHandle(dead), 0);
  struct Case { PageFillOp op; std::vector<int32_t> args; const char *message; };
  // Each row breaks one condition and keeps the other pages valid, so that the expected message is
  // the one that must appear. GrpSwap is refused for both mixed depths, as it writes to both
  // pages.
  const Case cases[] = {
      {GrpBoxfill, {dead, 0, 0, 1, 1, 0}, "grp_boxfill : ページが存在しません"},
      {GrpExtBoxfill, {dead, 0, 0, 1, 1, 0, 0}, "grp_extboxfill : ページが存在しません"},
      {GrpMulBoxfill, {dead, 0, 0, 1, 1, 0}, "grp_mulboxfill : ページが存在しません"},
      {GrpMulBoxfill, {h8, 0, 0, 1, 1, 0}, "grp_mulboxfill : 256色には対応していません。"},
      {GrpOverlayBoxfill, {dead, 0, 0, 1, 1, 0}, "grp_mulboxfill : ページが存在しません"},
      {GrpOverlayBoxfill, {h8, 0, 0, 1, 1, 0}, "grp_mulboxfill : 256色には対応していません。"},
      {GrpReverse, {dead, 0, 0, 1, 1}, "grp_reverse : ページが存在しません"},
      {GrpReverse, {h8, 0, 0, 1, 1}, "grp_reverse : 256色には対応していません。"},
      {GrpSepia, {dead, 0, 0, 1, 1, 0, 0}, "grp_sepia : ページが存在しません"},
      {GrpCopy, {dead, 0, 0, 1, 1, h24}, "grp_copy : 転送元ページが存在しません"},
      {GrpCopy, {h24, 0, 0, 1, 1, dead}, "grp_copy : 転送先ページが存在しません"},
      {GrpCopy, {h24, 0, 0, 1, 1, h8}, "grp_copy : 24Bit->8Bitのコピーです"},
      {GrpSwap, {dead, 0, 0, 1, 1, h24}, "grp_swap : 転送元ページが存在しません"},
      {GrpSwap, {h24, 0, 0, 1, 1, dead}, "grp_swap : 転送先ページが存在しません"},
      {GrpSwap, {h24, 0, 0, 1, 1, h8}, "grp_swap : 24Bit->8Bitのコピーです"},
      {GrpSwap, {h8, 0, 0, 1, 1, h24}, "grp_swap : 8Bit->24Bitのコピーです"},
      {GrpExtCopy, {dead, 0, 0, 1, 1, h24}, "grp_extcopy : 転送元ページが存在しません"},
      {GrpExtCopy, {h24, 0, 0, 1, 1, dead}, "grp_extcopy : 転送先ページが存在しません"},
      {GrpExtCopy, {h24, 0, 0, 1, 1, h8}, "grp_extcopy : 転送先に8ビットは指定できません"},
      {GrpMulCopy, {dead, 0, 0, 1, 1, h8}, "grp_mulcopy : 転送元ページが存在しません"},
      {GrpMulCopy, {h8, 0, 0, 1, 1, dead}, "grp_mulcopy : 転送先ページが存在しません"},
      {GrpMulCopy, {h8, 0, 0, 1, 1, h24}, "grp_mulcopy : 転送元、転送先共にに8ビットしか指定できません"},
      {GrpRevMulCopy, {h24, 0, 0, 1, 1, h8}, "grp_revmulcopy : 転送元、転送先共にに8ビットしか指定できません"},
      {GrpRevMulCopy, {dead, 0, 0, 1, 1, h8}, "grp_revmulcopy : 転送元ページが存在しません"},
  };
  // Taken before the calls, to show that a refused operation has not drawn part of its work first.
  std::vector<uint8_t> old24 = Snapshot(p24), old8 = Snapshot(p8);
  for (const Case &c : cases) EXPECT_EQ(Run(c.op, c.args), c.message);
  EXPECT_EQ(Snapshot(p24), old24);
  EXPECT_EQ(Snapshot(p8), old8);
  // An 8-bit page with an alpha page is no plain index source for grp_extcopy.
  PageRecord *a8 = Make(4, 4, 1, 3);
  // Without an alpha page, p8 would be accepted as a source for another 8-bit page, as
  // ExtendedFillAndCopyLevels shows; attaching one turns the same call into a refusal.
  SetPageAlpha(p8, a8, 0);
  EXPECT_EQ(Run(GrpExtCopy, {h8, 0, 0, 1, 1, PageHandle(Make(4, 4, 1, 4))}), "grp_extcopy : 転送先に8ビットは指定できません");
}

TEST_F(FillOps, HugeCoordinatesClipInsteadOfWrapping) {
  PageRecord *p = Make(16, 8, 0, 5), *q = Make(16, 8, 0, 6);
  // The minimum is written as a subtraction because 2147483648 does not fit an int, so its
  // negation would have a wider type.
  const int32_t kMax = 2147483647, kMin = -2147483647 - 1;
  const int32_t h = PageHandle(p), g = PageHandle(q);
  std::vector<uint8_t> old = Snapshot(p);
  // No rectangle touches the page, but careless int32 sums would move their edges: kMax + kMax
  // wraps to -2, and kMax - 1 + 5 wraps to -2147483645. The second ends far to the left, and the
  // third has a negative width.
  for (auto r : std::vector<std::vector<int32_t>>{{kMax, 0, kMax, kMax}, {kMin, kMin, 10, 10}, {2, kMax, kMin, 3}, {kMax - 1, kMax - 1, 5, 5}}) {
    EXPECT_EQ(Run(GrpBoxfill, {h, r[0], r[1], r[2], r[3], 0xFFFFFF}), "");
    EXPECT_EQ(Run(GrpCopy, {g, r[0], r[1], r[2], r[3], h, r[0] + 0, r[1]}), "");
    // Here the source rectangle is the whole valid page and only the target position is extreme.
    // Level 0 copies outright, so any pixel that got through would show in the snapshot.
    EXPECT_EQ(Run(GrpExtCopy, {g, 0, 0, 16, 8, h, r[0], r[1], 0}), "");
  }
  EXPECT_EQ(Snapshot(p), old);
  // x + w beyond the int32 range still ends at the page's edge.
  EXPECT_EQ(Run(GrpBoxfill, {h, -5, 2, kMax, 1, 0x0000FF}), "");
  // 0x0000FF sets the red byte, which is byte 2 of a pixel. Column 0 must be filled although the
  // rectangle starts at -5.
  for (int x = 0; x < 16; ++x) ASSERT_EQ(Px(p, x, 2)[2], 0xFF);
  // The rectangle ends at kMin + 20 + kMax = 19, so it covers all 16 source columns. Column 0 lies
  // 2147483628 to the right of its left edge and lands that far right of the target's x 0.
  EXPECT_EQ(Run(GrpCopy, {g, kMin + 20, 0, kMax, 8, h, 0, 0}), "");  // source clips to x 0..19 of 16, shifted far right
}

TEST_F(FillOps, CopyDefaultsAndAlphaPagesGoAlong) {
  PageRecord *s = Make(10, 10, 0, 7), *d = Make(10, 10, 0, 8);
  PageRecord *sa = Make(10, 10, 1, 9), *da = Make(10, 10, 1, 10);
  SetPageAlpha(s, sa, 1);
  SetPageAlpha(d, da, 1);
  std::vector<uint8_t> oldAlpha = Snapshot(da);
  // Six arguments leave out the target position, which then is the source's own 2, 3; the
  // rectangle covers x 2 to 5 and y 3 to 7.
  EXPECT_EQ(Run(GrpCopy, {PageHandle(s), 2, 3, 4, 5, PageHandle(d)}), "");  // to the same place
  for (int y = 3; y < 8; ++y)
    for (int x = 2; x < 6; ++x) {
      ASSERT_EQ(0, memcmp(Px(d, x, y), Px(s, x, y), 3));
      ASSERT_EQ(*Px(da, x, y), *Px(sa, x, y));
    }
  // Pixel 0, 0 lies outside the rectangle, so the alpha copy must have kept to it as well.
  EXPECT_EQ(*Px(da, 0, 0), oldAlpha[0]);
  EXPECT_EQ(Run(GrpCopy, {PageHandle(s), 0, 0, 2, 2, PageHandle(d), 7}), "");  // dy defaults to sy
  EXPECT_EQ(0, memcmp(Px(d, 7, 0), Px(s, 0, 0), 3));

  // Taken after the copies above, because the swap is checked on each side against what the other
  // page held just before it.
  std::vector<uint8_t> sOld = Snapshot(s), dOld = Snapshot(d), saOld = Snapshot(sa), daOld = Snapshot(da);
  EXPECT_EQ(Run(GrpSwap, {PageHandle(s), 0, 0, 3, 3, PageHandle(d), 5, 5}), "");
  EXPECT_EQ(0, memcmp(Px(s, 0, 0), Px(dOld, d, 5, 5), 3));
  EXPECT_EQ(0, memcmp(Px(d, 5, 5), Px(sOld, s, 0, 0), 3));
  // 2, 2 is the last pixel of the 3 x 3 block and meets 5 + 2 = 7 on the other page, so the far
  // corner of the alpha swap is covered.
  EXPECT_EQ(*Px(sa, 2, 2), *Px(daOld, da, 7, 7));
  EXPECT_EQ(*Px(da, 7, 7), *Px(saOld, sa, 2, 2));
}

TEST_F(FillOps, ExtendedFillAndCopyLevels) {
  PageRecord *p = Make(4, 1, 0, 11);
  std::vector<uint8_t> old = Snapshot(p);
  EXPECT_EQ(Run(GrpExtBoxfill, {PageHandle(p), 0, 0, 4, 1, 0x00102030, 300}), "");  // acts as 255: unchanged
  EXPECT_EQ(Snapshot(p), old);
  EXPECT_EQ(Run(GrpExtBoxfill, {PageHandle(p), 0, 0, 4, 1, 0x00102030, -5}), "");  // acts as 0: the colour
  for (int x = 0; x < 4; ++x) ASSERT_TRUE(Px(p, x, 0)[0] == 0x10 && Px(p, x, 0)[1] == 0x20 && Px(p, x, 0)[2] == 0x30);
  EXPECT_EQ(Run(GrpExtBoxfill, {PageHandle(p), 0, 0, 4, 1, 0x00FFFFFF, 127}), "");
  // The old byte is exactly 0x10 thanks to the fill before, and level 127 weighs it 128 against
  // 129: (2048 + 32895) >> 8 = 136.
  EXPECT_EQ(Px(p, 0, 0)[0], (0x10 * 128 + 255 * 129) >> 8);

  // 8-bit source without alpha onto an 8-bit page blends the indices.
  PageRecord *s8 = Make(6, 2, 1, 12), *d8 = Make(6, 2, 1, 13);
  std::vector<uint8_t> d8Old = Snapshot(d8);
  EXPECT_EQ(Run(GrpExtCopy, {PageHandle(s8), 0, 0, 6, 2, PageHandle(d8), 0, 0, 100}), "");
  // Level 100 gives weights 101 and 156, applied to the index bytes themselves; the palettes take
  // no part.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x) ASSERT_EQ(*Px(d8, x, y), (*Px(d8Old, d8, x, y) * 101 + *Px(s8, x, y) * 156) >> 8);
  // With an alpha page the source goes through it.
  PageRecord *s = Make(3, 1, 0, 14), *sa = Make(3, 1, 1, 0), *d = Make(3, 1, 0, 15);
  SetPageAlpha(s, sa, 1);
  *Px(sa, 0, 0) = 0;
  *Px(sa, 1, 0) = 255;
  *Px(sa, 2, 0) = 100;
  std::vector<uint8_t> dOld = Snapshot(d);
  // Without a level the mask alone decides: 0 copies, 255 keeps, and 100 blends with weights 101
  // and 156.
  EXPECT_EQ(Run(GrpExtCopy, {PageHandle(s), 0, 0, 3, 1, PageHandle(d)}), "");
  EXPECT_EQ(0, memcmp(Px(d, 0, 0), Px(s, 0, 0), 3));
  EXPECT_EQ(0, memcmp(Px(d, 1, 0), Px(dOld, d, 1, 0), 3));
  EXPECT_EQ(Px(d, 2, 0)[0], (Px(dOld, d, 2, 0)[0] * 101 + Px(s, 2, 0)[0] * 156) >> 8);
}

}  // namespace
