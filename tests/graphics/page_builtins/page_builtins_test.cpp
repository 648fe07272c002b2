// Every page built-in from an assembled script: results, messages and pixels of pages
// from sizes and from each picture format, alpha pages, pixel reads and writes, sizes,
// colour values and pic_unpack, with the alpha companion rules.
#include <gtest/gtest.h>

#include <string.h>

#include "core/interp/diag_mode.h"
#include "graphics/page_users.h"
#ifdef _WIN32
#include "graphics/picture_cache.h"
#endif
#include "tests/graphics/page_builtins/builtin_env.h"

namespace {

PageRecord *P(int32_t handle) { return PageFromHandle(handle); }

TEST_F(PageBuiltins, PagesFromSizes) {
  PageRecord *p = P(Call("page_create", {0, 5}));
  EXPECT_NE(Message().find("page_create : 大きさが０以下のページは作成できません"), std::string::npos) << Message();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->width, 1);
  EXPECT_EQ(p->height, 5);
  EXPECT_FALSE(p->paletted);

  PageRecord *g = P(Call("page_create", {4, 4, 0}));
  EXPECT_EQ(Errors(), 0);
  ASSERT_TRUE(g && g->paletted);
  EXPECT_EQ(Call("grp_point_get", {g, 1, 1}), 0);
  g->bits[0] = 77;
  EXPECT_EQ(Call("grp_point_get", {g, 0, 0}), 77 | 77 << 8 | 77 << 16);  // the grey palette

  PageRecord *w = P(Call("page_create_withalfa", {3, -2}));
  EXPECT_NE(Message().find("page_create_withalfa : 大きさが０以下のページは作成できません"), std::string::npos);
  ASSERT_TRUE(w && w->alphaPage);
  EXPECT_EQ(w->ownsAlpha, 1);
  EXPECT_TRUE(w->alphaPage->paletted);
  EXPECT_EQ(w->alphaPage->width, 3);
  EXPECT_EQ(w->alphaPage->height, 1);
  EXPECT_EQ(w->alphaPage->bits[0], 0);
  EXPECT_EQ(Call("get_alfapage", {w}), PageHandle(w->alphaPage));

  EXPECT_EQ(Call("page_len_x", {w}), 3);
  EXPECT_EQ(Call("page_len_y", {w}), 1);
  EXPECT_EQ(Call("page_is_exist", {w}), 1);
  EXPECT_EQ(Call("page_is_exist", {12345}), 0);
  EXPECT_EQ(Call("page_len_x", {12345}), 0);
  EXPECT_NE(Message().find("page_len_x : ページが存在しません"), std::string::npos);
  EXPECT_EQ(Call("page_len_y", {0}), 0);
  EXPECT_NE(Message().find("page_len_y : ページが存在しません"), std::string::npos);
  EXPECT_EQ(Call("get_alfapage", {g}), 0);
  EXPECT_EQ(Call("get_alfapage", {99}), 0);
  EXPECT_NE(Message().find("get_alfapage : 指定ページが存在しません"), std::string::npos);
}

#ifdef _WIN32  // pictures come through the Windows data file system
// blue, green, red of the fixture pictures at x, y as 0x00BBGGRR
int32_t Colour(int x, int y) { return (30 + x + y) | (20 + y) << 8 | (10 + x) << 16; }

TEST_F(PageBuiltins, PagesFromEachPictureFormat) {
  for (const char *name : {"p24", "b24.bmp", "r24", "folder\\p24.jpg"}) {
    PageRecord *p = P(Call("page_create_file", {name}));
    EXPECT_EQ(Errors(), 0) << name << Message();
    ASSERT_TRUE(p) << name;
    EXPECT_EQ(p->width, 6);
    EXPECT_EQ(p->height, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) ASSERT_EQ(Call("grp_point_get", {p, x, y}), Colour(x, y)) << name << " " << x << "," << y;
    EXPECT_EQ(Call("pic_len_x", {name}), 6) << name;
    EXPECT_EQ(Call("pic_len_y", {name}), 4) << name;
    EXPECT_EQ(Call("pic_is_exist", {name}), 1);
  }
  PageRecord *j = P(Call("page_create_file", {"j24"}));
  ASSERT_TRUE(j);
  EXPECT_EQ(Call("pic_len_x", {"j24"}), 6);
  const int32_t c = Call("grp_point_get", {j, 2, 2});
  EXPECT_NEAR(c & 255, 200, 3);
  EXPECT_NEAR((c >> 16) & 255, 50, 3);
  PageRecord *i8 = P(Call("page_create_file", {"i8"}));
  ASSERT_TRUE(i8 && i8->paletted);
  EXPECT_EQ(Call("grp_point_get", {i8, 2, 1}), (255 - 7) | (14 << 8) | (7 << 16));  // palette entry 7

  // Missing pictures: the message with the bare name and a 1 x 1 stand-in, 8-bit for a
  // companion name.
  PageRecord *m = P(Call("page_create_file", {"dir\\nothing.png"}));
  EXPECT_NE(Message().find("page_create_file : ファイル[nothing]が存在しません"), std::string::npos) << Message();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->width, 1);
  EXPECT_FALSE(m->paletted);
  PageRecord *m8 = P(Call("page_create_file_withalfa", {"nothing_"}));
  EXPECT_NE(Message().find("page_create_file : ファイル[nothing_]が存在しません"), std::string::npos) << Message();
  ASSERT_TRUE(m8);
  EXPECT_TRUE(m8->paletted);
  EXPECT_EQ(Call("pic_is_exist", {"nothing"}), 0);
  ForceDiagMode(1);  // product mode: a missing picture's size is 1
  EXPECT_EQ(Call("pic_len_x", {"nothing"}), 1);
  EXPECT_EQ(Call("pic_len_y", {"nothing"}), 1);
  ForceDiagMode(0);
}

TEST_F(PageBuiltins, AlphaCompanionsOnlyOfThePicturesSizeAndEightBit) {
  SetPictureCacheBudget(0);  // no resident copies in the page count
  const int before = CountPages();
  PageRecord *p = P(Call("page_create_file_withalfa", {"p24"}));
  ASSERT_TRUE(p && p->alphaPage);
  EXPECT_EQ(p->ownsAlpha, 1);
  EXPECT_EQ(p->alphaPage->bits[3], 120);
  for (const char *name : {"small", "deep"}) {
    PageRecord *q = P(Call("page_create_file_withalfa", {name}));
    ASSERT_TRUE(q) << name;
    EXPECT_FALSE(q->alphaPage) << name;
  }
  EXPECT_EQ(CountPages(), before + 4);  // three pictures and one companion; refused ones freed
  // Releasing the page releases the alpha page it owns.
  EXPECT_EQ(Call("page_release", {p}), 0);
  EXPECT_EQ(CountPages(), before + 2);
}

#endif

int32_t g_heldHandle, g_spriteHandle;
PageRecord *g_spriteSource;
int32_t HeldPage(const PageRecord *page) { return page->handle == g_heldHandle; }
PageRecord *SpriteSource(int32_t handle) { return handle == g_spriteHandle ? g_spriteSource : nullptr; }

TEST_F(PageBuiltins, ReleaseAndAlphaAttachment) {
  PageRecord *a = P(Call("page_create_withalfa", {4, 4}));
  PageRecord *owned = a->alphaPage;
  const int32_t ownedHandle = PageHandle(owned);
  PageRecord *b = P(Call("page_create", {4, 4}));
  PageRecord *mask = P(Call("page_create", {4, 4, 0}));
  PageRecord *wrong = P(Call("page_create", {5, 4, 0}));

  // The alpha page a page already owns changes nothing.
  EXPECT_EQ(Call("page_set_antidata", {a, owned}), 0);
  EXPECT_EQ(Errors(), 0);
  EXPECT_EQ(a->alphaPage, owned);
  EXPECT_EQ(a->ownsAlpha, 1);
  EXPECT_EQ(Call("page_is_exist", {owned}), 1);

  struct Case {
    std::vector<Arg> args;
    const char *message;
  };
  const Case refusals[] = {
      {{77, mask}, "set_antidata : 設定の親ページが存在しません"},
      {{b, 77}, "set_antidata : αページが存在しません"},
      {{b, a}, "page_set_antidata : αデータのページは８ビットで無いといけません"},
      {{b, wrong}, "page_set_antidata : ページの大きさをそろえる必要が有ります。"},
  };
  for (const Case &c : refusals) {
    EXPECT_EQ(Call("page_set_antidata", c.args), 0);
    EXPECT_NE(Message().find(c.message), std::string::npos) << c.message << " / " << Message();
  }
  EXPECT_FALSE(b->alphaPage);

  // A foreign alpha page replaces the owned one, which is released; the page never owns it.
  EXPECT_EQ(Call("page_set_antidata", {a, mask}), 0);
  EXPECT_EQ(Call("page_is_exist", {ownedHandle}), 0);
  EXPECT_EQ(a->alphaPage, mask);
  EXPECT_EQ(a->ownsAlpha, 0);
  EXPECT_EQ(Call("page_release", {a}), 0);
  EXPECT_EQ(Call("page_is_exist", {mask}), 1);  // only the page went

  // 0 detaches and releases an owned alpha page.
  PageRecord *c = P(Call("page_create_withalfa", {2, 2}));
  const int32_t cAlpha = PageHandle(c->alphaPage);
  EXPECT_EQ(Call("page_set_antidata", {c, 0}), 0);
  EXPECT_FALSE(c->alphaPage);
  EXPECT_EQ(Call("page_is_exist", {cAlpha}), 0);

  // Pages held by sprites or the presentation are not released.
  SetPageUserQueries({HeldPage, SpriteSource});
  g_heldHandle = PageHandle(b);
  EXPECT_EQ(Call("page_release", {b}), 0);
  EXPECT_NE(Message().find("page_release : 指定されたページはスプライトに参照されています\n先にスプライトを解放してください"),
            std::string::npos);
  EXPECT_EQ(Call("page_is_exist", {b}), 1);
  // A sprite handle stands for its source page.
  g_spriteHandle = 0x1234;
  g_spriteSource = c;
  EXPECT_EQ(Call("page_set_antidata", {c, P(Call("page_create", {2, 2, 0}))}), 0);
  EXPECT_EQ(Call("get_alfapage", {0x1234}), PageHandle(c->alphaPage));
  SetPageUserQueries({nullptr, nullptr});

  EXPECT_EQ(Call("page_release", {555}), 0);
  EXPECT_NE(Message().find("page_release : ページが存在しません"), std::string::npos);
  // A kept page stays.
  b->keep = 1;
  EXPECT_EQ(Call("page_release", {b}), 0);
  EXPECT_EQ(Call("page_is_exist", {b}), 1);
}

TEST_F(PageBuiltins, DrawModePixelsAndColourValues) {
  PageRecord *p = P(Call("page_create", {3, 2}));
  PageRecord *g = P(Call("page_create", {3, 2, 0}));
  EXPECT_EQ(Call("page_drawmode", {p, 3}), 0);
  EXPECT_EQ(p->blendMode, 3);
  EXPECT_EQ(Call("page_drawmode", {g, 1}), 0);
  EXPECT_NE(Message().find("page_drawmode : ８ビットページは変更できません"), std::string::npos);
  EXPECT_EQ(Call("page_drawmode", {4, 1}), 0);
  EXPECT_NE(Message().find("page_drawmode : ページが存在しません"), std::string::npos);

  EXPECT_EQ(Call("grp_point_set", {p, 2, 1, 0x00332211}), 0);
  EXPECT_EQ(p->bits[p->stride + 6], 0x33);  // blue
  EXPECT_EQ(p->bits[p->stride + 8], 0x11);  // red
  EXPECT_EQ(Call("grp_point_get", {p, 2, 1}), 0x00332211);
  EXPECT_EQ(Call("grp_point_set", {g, 0, 1, 0x1234}), 0);
  EXPECT_EQ(g->bits[g->stride], 0x34);
  for (const auto &xy : {std::pair<int, int>{3, 0}, {0, 2}, {-1, 0}, {INT32_MIN, INT32_MAX}}) {
    EXPECT_EQ(Call("grp_point_get", {p, xy.first, xy.second}), -1);
    EXPECT_EQ(Call("grp_point_set", {p, xy.first, xy.second, 0}), 0);
  }
  EXPECT_EQ(Errors(), 0);
  EXPECT_EQ(Call("grp_point_get", {9, 0, 0}), 0);
  EXPECT_NE(Message().find("grp_point_get : ページが存在しません"), std::string::npos);
  EXPECT_EQ(Call("grp_point_set", {9, 0, 0, 0}), 0);
  EXPECT_NE(Message().find("grp_point_set : ページが存在しません"), std::string::npos);

  EXPECT_EQ(Call("rgb", {300, -5, 128}), 255 + 128 * 65536);
  EXPECT_EQ(Call("rgba", {1, 2, 3, 4}), 0x04030201);
  EXPECT_EQ(Call("rgba", {1, 2, 3, 999}), int32_t(0xFF030201u));
}

#ifdef _WIN32
TEST_F(PageBuiltins, PicUnpack) {
  // A 24-bit picture at a negative x: its right part at the page's left edge.
  PageRecord *p = P(Call("page_create", {8, 6}));
  EXPECT_EQ(Call("pic_unpack", {p, "b24", -2, 1}), 0);
  EXPECT_EQ(Errors(), 0) << Message();
  EXPECT_EQ(Call("grp_point_get", {p, 0, 1}), Colour(2, 0));
  EXPECT_EQ(Call("grp_point_get", {p, 3, 4}), Colour(5, 3));
  EXPECT_EQ(Call("grp_point_get", {p, 4, 1}), 0);
  EXPECT_EQ(Call("grp_point_get", {p, 0, 0}), 0);

  // Through its 8-bit companion (0 copies, 255 leaves, 100 blends with weight 101).
  PageRecord *q = P(Call("page_create", {6, 4}));
  EXPECT_EQ(Call("pic_unpack", {q, "p24"}), 0);
  for (int x = 0; x < 6; ++x) {
    const int m = 40 * x, a = m + 1;
    const int32_t c = Call("grp_point_get", {q, x, 2});
    const int32_t want = Colour(x, 2);
    for (int ch = 0; ch < 3; ++ch) {
      const int s = (want >> (8 * ch)) & 255;
      const int expect = a >= 255 ? 0 : a <= 2 ? s : (0 * a + s * (257 - a)) >> 8;
      EXPECT_EQ((c >> (8 * ch)) & 255, expect) << x << " channel " << ch;
    }
  }

  // An 8-bit picture onto a 24-bit page through its palette and companion; onto an
  // 8-bit page as indices, the companion ignored.
  PageRecord *r = P(Call("page_create", {5, 3}));
  EXPECT_EQ(Call("pic_unpack", {r, "i8"}), 0);
  EXPECT_EQ(Call("grp_point_get", {r, 0, 0}), 255 | 0 << 8 | 0 << 16);  // mask 0: palette entry 0
  EXPECT_EQ(Call("grp_point_get", {r, 2, 0}), 0);                       // mask 255: unchanged
  PageRecord *r8 = P(Call("page_create", {5, 3, 0}));
  EXPECT_EQ(Call("pic_unpack", {r8, "i8", 0, 0}), 0);
  EXPECT_EQ(r8->bits[r8->stride + 3], 8);
  EXPECT_EQ(r8->bits[2], 2);

  // A companion of another size or depth is not used.
  PageRecord *s = P(Call("page_create", {4, 4}));
  EXPECT_EQ(Call("pic_unpack", {s, "small", 0, 0}), 0);
  EXPECT_EQ(Call("grp_point_get", {s, 1, 1}), Colour(1, 1));
  EXPECT_EQ(Call("pic_unpack", {s, "deep", 0, 0}), 0);
  EXPECT_EQ(Call("grp_point_get", {s, 3, 3}), Colour(3, 3));

  // The header announces 6 x 4, the load gives the 1 x 1 stand-in: only that is drawn.
  EXPECT_EQ(Call("pic_len_x", {"broken"}), 6);
  PageRecord *b = P(Call("page_create", {6, 4}));
  memset(b->bits, 0x55, size_t(b->stride) * 4);
  EXPECT_EQ(Call("pic_unpack", {b, "broken", 0, 0}), 0);
  EXPECT_EQ(Call("grp_point_get", {b, 0, 0}), 0);
  EXPECT_EQ(Call("grp_point_get", {b, 1, 0}), 0x555555);
  EXPECT_EQ(Call("grp_point_get", {b, 0, 1}), 0x555555);

  struct Case {
    std::vector<Arg> args;
    const char *message;
  };
  const Case refusals[] = {
      {{7, "p24"}, "pic_unpack : ページが存在しません"},
      {{p, "none"}, "pic_unpack : ファイル[none]が存在しません"},
      {{r8, "b24"}, "pic_unpack : ファイル[b24.bmp]を8bitページに転送しています"},
  };
  for (const Case &c : refusals) {
    EXPECT_EQ(Call("pic_unpack", c.args), 0);
    EXPECT_NE(Message().find(c.message), std::string::npos) << c.message << " / " << Message();
  }
  // Every shared load was handed back.
  for (const PictureCacheEntry *e = PictureCacheHead(); e; e = e->next) EXPECT_EQ(e->users, 0) << e->name;
}
#endif

}  // namespace
