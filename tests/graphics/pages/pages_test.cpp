// The page list: creation by depth, release and keep rules, handle validation after
// release, alpha links, the fallback page, and both clipping rules with extreme values.
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "graphics/page.h"

#ifdef _WIN32
#include <windows.h>

#include "tests/support/box_script.h"
#endif

namespace {

// Every test leaves the list as it found it.
class PagesTest : public testing::Test {
 protected:
  // Passing 1 releases kept pages too, so each pass takes the head off and the loop ends. The head
  // is read again every time because the released record can't be followed to its next.
  void TearDown() override {
    while (FirstPage()) ReleasePage(FirstPage(), 1);
  }
};

// Offsets follow the Windows bitmap info header: 0 is its own size, 4 the width, 8 the height, 32
// the number of palette colours used. Copying the bytes avoids reading through a pointer of the
// wrong type.
int32_t HeaderWord(const PageRecord *p, int offset) {
  int32_t v;
  memcpy(&v, reinterpret_cast<const uint8_t *>(p->bitmapInfo) + offset, 4);
  return v;
}

TEST_F(PagesTest, CreationByDepth) {
  struct Case { int w, h, paletted, stride; };
  // Rows round up to whole 4-byte groups: 5 pixels take 5 bytes and become 8 with a palette, or 15
  // and become 16 at 24 bits; 641 pixels take 1923 and become 1924.
  const Case cases[] = {{5, 3, 1, 8}, {5, 3, 0, 16}, {4, 2, 1, 4}, {4, 2, 0, 12}, {1, 1, 0, 4}, {641, 2, 0, 1924}};
  for (const Case &c : cases) {
    PageRecord *p = c.paletted ? CreatePage8Clear(c.w, c.h, 0) : CreatePage24Clear(c.w, c.h, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->width, c.w);
    EXPECT_EQ(p->height, c.h);
    EXPECT_EQ(p->stride, c.stride) << c.w << " paletted " << c.paletted;
    EXPECT_EQ(p->paletted, c.paletted);
    EXPECT_EQ(HeaderWord(p, 0), 40);
    EXPECT_EQ(HeaderWord(p, 4), c.w);
    EXPECT_EQ(HeaderWord(p, 8), -c.h);  // top-down rows
    // Counting by stride covers the padding bytes at the row ends as well as the pixels.
    for (int i = 0; i < p->stride * p->height; ++i) ASSERT_EQ(p->bits[i], 0);
    if (c.paletted) {
      EXPECT_EQ(HeaderWord(p, 32), 256);
      // The palette pointer leads into the info block, right behind the 40-byte header, so it is
      // valid only as long as that block.
      ASSERT_EQ(p->palette, reinterpret_cast<uint8_t *>(p->bitmapInfo) + 40);
      for (int i = 0; i < 256; ++i) {
        // A new 8-bit page starts with a grey ramp: entry i has blue, green and red all equal to
        // i, and a zero fourth byte.
        const uint8_t want[4] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
        ASSERT_EQ(memcmp(p->palette + 4 * i, want, 4), 0);
      }
    } else {
      EXPECT_EQ(p->palette, nullptr);
    }
#ifdef _WIN32
    DIBSECTION ds;
    // GetObject returns the full DIBSECTION size only for a bitmap made as a DIB section, so the
    // returned size proves the kind of bitmap.
    ASSERT_EQ(GetObject(p->bitmap, sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmBits, p->bits);
    EXPECT_EQ(ds.dsBm.bmWidthBytes, p->stride);
    EXPECT_EQ(ds.dsBmih.biBitCount, c.paletted ? 8 : 24);
#endif
  }
  // The loop releases nothing, so the page of every case is still listed here.
  EXPECT_EQ(CountPages(), 6);
}

TEST_F(PagesTest, ReleaseKeepAndBulkRules) {
  PageRecord *kept = CreatePage24(4, 4, 1), *plain = CreatePage8(4, 4, 0);
  // The handles are taken now because the records must not be read once their pages are released.
  int32_t keptHandle = PageHandle(kept), plainHandle = PageHandle(plain);
  EXPECT_EQ(ReleasePage(nullptr, 0), 0);
  EXPECT_EQ(ReleasePage(kept, 0), 1);  // kept: still there
  EXPECT_EQ(IsNotPage(keptHandle), 0);
  ReleaseUnkeptPages();
  EXPECT_EQ(IsNotPage(plainHandle), 1);
  EXPECT_EQ(IsNotPage(keptHandle), 0);
  // The second argument overrides the keep mark. The result is 1 only when the page survives the
  // call.
  EXPECT_EQ(ReleasePage(kept, 1), 0);
  EXPECT_EQ(IsNotPage(keptHandle), 1);

  PageRecord *a = CreatePage24(2, 2, 0), *b = CreatePage24(2, 2, 0);
  KeepAllPages();
  EXPECT_EQ(a->keep + b->keep, 2);
  ReleaseUnkeptPages();
  EXPECT_EQ(CountPages(), 2);
  // Being static, the counter needs no capture, which lets the lambda serve as a plain function.
  // The separate reset covers repeated runs in one process.
  static int hookRuns;
  hookRuns = 0;
  SetFrontBufferReleaseHook([] { ++hookRuns; });
  ReleaseAllPagesAtExit();
  SetFrontBufferReleaseHook(nullptr);
  // Two kept pages were listed, yet the hook runs once: it belongs to the whole call, not to each
  // page.
  EXPECT_EQ(hookRuns, 1);
  EXPECT_EQ(CountPages(), 0);
}

TEST_F(PagesTest, HandlesAreUniqueSerialsThatStayInvalidAfterRelease) {
  std::vector<int32_t> released;
  for (int i = 0; i < 50; ++i) {
    PageRecord *p = CreatePage24(3, 3, 0);
    ASSERT_NE(PageHandle(p), 0);
    ASSERT_EQ(PageFromHandle(PageHandle(p)), p);
    released.push_back(PageHandle(p));
    ReleasePage(p, 0);
  }
  PageRecord *live = CreatePage24(3, 3, 0);  // likely at a released record's address
  // Were handles made from addresses, a new page in reused memory would bring an old handle back
  // to life; serial numbers rule that out.
  for (int32_t h : released) {
    EXPECT_NE(h, PageHandle(live));
    EXPECT_EQ(IsNotPage(h), 1);
    EXPECT_EQ(PageFromHandle(h), nullptr);
  }
  EXPECT_EQ(IsNotPage(0), 1);
  EXPECT_EQ(IsNotPage(PageHandle(live)), 0);
  // Newest first in the list.
  PageRecord *newer = CreatePage8(1, 1, 0);
  EXPECT_EQ(FirstPage(), newer);
  EXPECT_EQ(newer->next, live);
  EXPECT_EQ(live->prev, newer);
}

TEST_F(PagesTest, AlphaLinksAttachOnlyFittingPagesAndDieWithTheirPage) {
  PageRecord *page = CreatePage24Clear(6, 4, 0);
  PageRecord *fit = CreatePage8Clear(6, 4, 0), *wide = CreatePage8Clear(7, 4, 0), *deep = CreatePage24Clear(6, 4, 0);
  EXPECT_EQ(SetPageAlpha(page, wide, 1), -1);
  EXPECT_EQ(SetPageAlpha(page, deep, 1), -1);
  // The size and depth would suit an alpha page, but a page is refused as its own.
  EXPECT_EQ(SetPageAlpha(fit, fit, 0), -1);
  EXPECT_EQ(page->alphaPage, nullptr);
  ASSERT_EQ(SetPageAlpha(page, fit, 1), 0);
  EXPECT_EQ(UsableAlphaPage(page), fit);
  EXPECT_EQ(page->ownsAlpha, 1);
  // A link set by hand to a page that does not fit is never used.
  page->alphaPage = wide;
  // The fit is tested again at each use, not just when the link is made.
  EXPECT_EQ(UsableAlphaPage(page), nullptr);
  page->alphaPage = fit;
  // Releasing the owner leaves the alpha page alive.
  PageRecord *other = CreatePage24Clear(6, 4, 0);
  // Two pages now share one alpha page, this one without the owning mark.
  ASSERT_EQ(SetPageAlpha(other, fit, 0), 0);
  int32_t fitHandle = PageHandle(fit);
  ReleasePage(other, 0);
  EXPECT_EQ(IsNotPage(fitHandle), 0);
  // Releasing the alpha page clears every link to it.
  ReleasePage(fit, 0);
  EXPECT_EQ(page->alphaPage, nullptr);
  // The owning mark must go with the link, or it would speak for a page that no longer exists.
  EXPECT_EQ(page->ownsAlpha, 0);
  EXPECT_EQ(SetPageAlpha(page, nullptr, 0), 0);
}

TEST_F(PagesTest, PagesThatCannotBeMadeComeBackAsOneByOne) {
#ifdef _WIN32
  BoxScriptClear();
#endif
  struct Case { int32_t w, h, paletted; };
  // Besides zero and negative sizes, 0x7FFFFFFF pixels at 3 bytes overflow a 32-bit stride, and
  // 100000 x 100000 needs ten billion bytes.
  const Case cases[] = {{0, 5, 0}, {5, -1, 1}, {0x7FFFFFFF, 2, 0}, {100000, 100000, 1}, {-2147483647 - 1, 1, 0}};
  for (const Case &c : cases) {
    PageRecord *p = CreatePageDib(c.w, c.h, c.paletted, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->width, 1);
    EXPECT_EQ(p->height, 1);
    EXPECT_EQ(p->paletted, c.paletted);
    EXPECT_EQ(p->stride, 4);
    p->bits[0] = p->bits[3] = 7;  // the memory is really there
  }
#ifdef _WIN32
  // One message box per refused page, the first naming the requested size.
  ASSERT_EQ(BoxScriptLog().size(), 5u);
  EXPECT_NE(BoxScriptLog()[0].text.find("0×5"), std::string::npos);
#endif
}

TEST_F(PagesTest, ClipRectToPageTable) {
  PageRecord *p = CreatePage24(100, 50, 0);
  const int32_t kMax = 2147483647, kMin = -2147483647 - 1;
  struct Case { Rect in, out; int32_t result; };
  const Case cases[] = {
      {{10, 10, 20, 20}, {10, 10, 20, 20}, 0},
      {{-5, -7, 20, 20}, {0, 0, 15, 13}, 0},
      {{90, 45, 20, 20}, {90, 45, 10, 5}, 0},
      {{100, 0, 5, 5}, {0, 0, 0, 0}, 1},       // wholly right of the page
      {{0, 50, 5, 5}, {0, 0, 0, 0}, 1},        // wholly below
      {{3, 3, 0, 5}, {0, 0, 0, 0}, 1},
      {{3, 3, -4, 5}, {0, 0, 0, 0}, 1},
      {{kMin, kMin, kMax, kMax}, {0, 0, 0, 0}, 1},
      {{kMax, 0, kMax, 10}, {0, 0, 0, 0}, 1},  // x + w overflows in 32 bits
      {{0, 0, kMax, kMax}, {0, 0, 100, 50}, 0},
      {{-10, -10, kMax, kMax}, {0, 0, 100, 50}, 0},
      {{kMin + 5, 2, kMax, 3}, {0, 2, 4, 3}, 0},  // w + x stays exact
  };
  // Cutting 5 columns and 7 rows off {-5, -7, 20, 20} leaves 15 x 13 at the origin. With x = kMin
  // + 5 and w = kMax the right edge is exactly 4. An empty result zeroes the whole rectangle and
  // returns 1.
  for (const Case &c : cases) {
    // Clipping works in place, so the case stays intact for the failure message.
    Rect r = c.in;
    EXPECT_EQ(ClipRectToPage(p, &r), c.result) << c.in.x << "," << c.in.y << "," << c.in.w << "," << c.in.h;
    EXPECT_TRUE(r.x == c.out.x && r.y == c.out.y && r.w == c.out.w && r.h == c.out.h)
        << c.in.x << "," << c.in.y << " -> " << r.x << "," << r.y << "," << r.w << "," << r.h;
  }
}

TEST_F(PagesTest, ClipBlitRectsTable) {
  PageRecord *src = CreatePage24(100, 50, 0), *dst = CreatePage8(60, 40, 0);
  const int32_t kMax = 2147483647, kMin = -2147483647 - 1;
  struct Case { Rect s, d, sOut, dOut; int32_t result; };
  const Case cases[] = {
      {{0, 0, 20, 20}, {5, 5, 999, -3}, {0, 0, 20, 20}, {5, 5, 20, 20}, 0},  // destination size ignored
      {{-4, 0, 20, 10}, {10, 0, 0, 0}, {0, 0, 16, 10}, {14, 0, 16, 10}, 0},  // negative source x shifts the destination
      {{0, -3, 20, 10}, {0, 10, 0, 0}, {0, 0, 20, 7}, {0, 13, 20, 7}, 0},
      {{10, 10, 20, 10}, {-6, -2, 0, 0}, {16, 12, 14, 8}, {0, 0, 14, 8}, 0},  // negative destination shifts the source
      {{90, 0, 30, 10}, {50, 35, 0, 0}, {90, 0, 10, 5}, {50, 35, 10, 5}, 0},
      {{100, 0, 5, 5}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 1},
      {{0, 0, 5, 5}, {60, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 1},
      {{kMin, kMin, kMax, kMax}, {kMax, kMax, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 1},
      {{0, 0, kMax, kMax}, {kMin, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 1},
      {{0, 0, kMax, kMax}, {0, 0, 0, 0}, {0, 0, 60, 40}, {0, 0, 60, 40}, 0},
      {{kMax, 0, 10, 10}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 1},
      {{-10, -10, kMax, kMax}, {kMax - 5, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 1},
  };
  // A destination at -6, -2 loses 6 columns and 2 rows, so the source moves from 10, 10 to 16, 12
  // and 20 x 10 shrinks to 14 x 8. Both pages limit the size: 30 x 10 from source x 90 to
  // destination 50, 35 keeps 10 columns of the source and 5 rows of the destination.
  for (const Case &c : cases) {
    Rect s = c.s, d = c.d;
    // In the last case the source shift of 10 carries the destination x past the 32-bit range, so
    // the sums need wider arithmetic.
    EXPECT_EQ(ClipBlitRects(src, &s, dst, &d), c.result) << c.s.x << "," << c.s.y << " / " << c.d.x << "," << c.d.y;
    EXPECT_TRUE(s.x == c.sOut.x && s.y == c.sOut.y && s.w == c.sOut.w && s.h == c.sOut.h)
        << "source " << s.x << "," << s.y << "," << s.w << "," << s.h;
    // The destination size is ignored on entry but written on return, matching the source size.
    EXPECT_TRUE(d.x == c.dOut.x && d.y == c.dOut.y && d.w == c.dOut.w && d.h == c.dOut.h)
        << "dest " << d.x << "," << d.y << "," << d.w << "," << d.h;
  }
}

}  // namespace
