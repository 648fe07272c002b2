// The transforming-copy built-ins and the two that steer the presentation, from an
// assembled script: table arguments, messages in their order, alpha pages, and a
// table of hostile arguments to every page built-in.
#include <gtest/gtest.h>
#include <math.h>

#include <string.h>

#include "core/interp/diag_mode.h"
#include "graphics/screen_steering.h"
#include "tests/graphics/kernels/pixel_fixture.h"
#include "tests/graphics/page_builtins/builtin_env.h"

namespace {

using Transform = PageBuiltins;

// One refused call: the arguments, and the text that must follow "name : " in the message it
// raises.
struct Refusal {
  std::vector<Arg> args;
  const char *message;
};

// Variadic because the preprocessor splits the braced rows at their commas; __VA_ARGS__ joins them
// again into one vector initialiser. A refusal must still return 0 to the script, so only the
// error count and the message tell it from success. The text is matched with a blank on both sides
// of the colon.
#define EXPECT_REFUSALS(name, ...)                                                                   \
  for (const Refusal &r : std::vector<Refusal>{__VA_ARGS__}) {                                       \
    EXPECT_EQ(Call(name, r.args), 0);                                                                \
    EXPECT_GE(Errors(), 1) << r.message;                                                             \
    EXPECT_NE(Message().find(std::string(name) + " : " + r.message), std::string::npos) << Message(); \
  }

// With n = 256 the table is long enough, so a refusal in such a row comes from another argument;
// smaller n tests the length check itself.
std::vector<int32_t> Zeros(int n) { return std::vector<int32_t>(size_t(n), 0); }

TEST_F(Transform, OutlineCopyTableAndMessages) {
  Pages pages;
  PageRecord *src = pages.Make(6, 5, 0, 1), *dst = pages.Make(9, 9, 0, 2), *code = pages.Make(7, 4, 1, 3);
  PageRecord *sa = pages.Make(6, 5, 1, 4), *da = pages.Make(9, 9, 1, 5), *p8 = pages.Make(6, 5, 1, 6);
  SetPageAlpha(src, sa, 0);
  SetPageAlpha(dst, da, 0);
  // Every pixel of the code page now picks element 0, so the other 255 table entries have no
  // influence on the result.
  memset(code->bits, 0, size_t(code->stride) * 4);
  // Taken before the call, since the pixels outside the drawn part are compared with what the page
  // held earlier.
  const std::vector<uint8_t> old = Snapshot(dst);
  // An all-zero code page with element 0 of mode 0 is a plain copy, alpha included, of
  // the smaller of the source's and the code page's sizes.
  EXPECT_EQ(Call("fuchidori_copy", {src, dst, code, 2, 3, Table(256, [](int i) { return i << 24; })}), 0);
  EXPECT_EQ(Errors(), 0) << Message();
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      // The source is 6 x 5 and the code page 7 x 4, so 6 x 4 pixels are drawn from (2, 3):
      // columns 2 to 7 and rows 3 to 6.
      const bool in = x >= 2 && x < 8 && y >= 3 && y < 7;
      EXPECT_EQ(0, memcmp(Px(dst, x, y), in ? Px(src, x - 2, y - 3) : Px(old, dst, x, y), 3)) << x << "," << y;
      if (in) {
        EXPECT_EQ(*Px(da, x, y), *Px(sa, x - 2, y - 3));
      }
    }
  // Each row spoils one argument of an otherwise accepted call. The numbers 9 stand where a page
  // is expected and match none; src as code page exists but is 24-bit. The float table has all 256
  // elements, so its element type alone gets it refused, and a plain number counts as a table that
  // is too short.
  EXPECT_REFUSALS("fuchidori_copy", {{9, dst, code, 0, 0, Zeros(256)}, "転送元ページが存在しません"},
                  {{src, 9, code, 0, 0, Zeros(256)}, "転送先ページが存在しません"},
                  {{src, dst, 9, 0, 0, Zeros(256)}, "αテーブルページが存在しません"},
                  {{src, dst, src, 0, 0, Zeros(256)}, "αテーブルページが８ビットでは有りません"},
                  {{p8, dst, code, 0, 0, Zeros(256)}, "8bitには対応していません"},
                  {{src, p8, code, 0, 0, Zeros(256)}, "8bitには対応していません"},
                  {{src, dst, code, 0, 0, Zeros(255)}, "配列の要素が不足しています。"},
                  {{src, dst, code, 0, 0, Arg(Zeros(256), Arg::FLOAT_ARRAY)}, "配列の要素が不足しています。"},
                  {{src, dst, code, 0, 0, 5}, "配列の要素が不足しています。"});
}

TEST_F(Transform, AlphaTables) {
  Pages pages;
  PageRecord *a = pages.Make(5, 4, 1, 1), *b = pages.Make(3, 6, 1, 2), *c24 = pages.Make(5, 4, 0, 3);
  const std::vector<uint8_t> old = Snapshot(b);
  // More than 256 elements are accepted. The mapping leaves the byte range at both ends: a source
  // value of 20 gives -60 and must be stored as 0, 100 stays 100, and 200 gives 300 and must be
  // stored as 255.
  EXPECT_EQ(Call("make_alfa_table", {a, b, Table(300, [](int i) { return i * 2 - 100; })}), 0);
  EXPECT_EQ(Errors(), 0);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 3; ++x) {
      // Page a has only 4 rows while b has 6. Row 0 is read for the rows beyond, merely to stay
      // inside a; the value is not used there.
      const int v = *Px(a, x, y < 4 ? y : 0) * 2 - 100;
      // The common part is 3 x 4 pixels, so rows 4 and 5 of b must keep their old bytes.
      EXPECT_EQ(*Px(b, x, y), y < 4 ? (v < 0 ? 0 : v > 255 ? 255 : v) : *Px(old, b, x, y)) << x << "," << y;
    }
  EXPECT_REFUSALS("make_alfa_table", {{7, b, Zeros(256)}, "転送元ページが存在しません"},
                  {{a, 7, Zeros(256)}, "転送先ページが存在しません"},
                  {{c24, b, Zeros(256)}, "転送元αのページが８ビットでは有りません"},
                  {{a, c24, Zeros(256)}, "転送先αのページが８ビットでは有りません"},
                  {{a, b, Zeros(3)}, "配列の要素が不足しています。"});

  // The source through the mapped base page; the source's own alpha page stays, the
  // page list is as it was, and the destination alpha is combined with the mapped mask.
  PageRecord *src = pages.Make(6, 5, 0, 4), *sa = pages.Make(6, 5, 1, 5), *dst = pages.Make(8, 8, 0, 6);
  // The base page is indexed with source coordinates, so at 7 x 6 it covers the source rectangle,
  // which ends at column 5 and row 4.
  PageRecord *da = pages.Make(8, 8, 1, 7), *base = pages.Make(7, 6, 1, 8), *d8 = pages.Make(8, 8, 1, 9);
  SetPageAlpha(src, sa, 0);
  SetPageAlpha(dst, da, 0);
  // Falls as the base value rises and overshoots both ends: 0 gives 300, held at 255, and 200
  // gives -100, held at 0.
  auto rule = [](int i) { return 300 - 2 * i; };
  // The expected pages start as copies, so the whole-page comparisons below also catch a write
  // outside the 4 x 4 rectangle.
  std::vector<uint8_t> want = Snapshot(dst), wantAlpha = Snapshot(da);
  for (int y = 1; y < 5; ++y)
    for (int x = 2; x < 6; ++x) {  // source (2..5, 1..4) onto (1.., 3..)
      int m = rule(*Px(base, x, y));
      m = m < 0 ? 0 : m > 255 ? 255 : m;
      // Runs from 1 to 256. It weights the destination, so a high mask value keeps what was there
      // and a low one lets the source through.
      const int a2 = m + 0 + 1;
      uint8_t *d = want.data() + (y + 2) * dst->stride + (x - 1) * 3;
      for (int ch = 0; ch < 3; ++ch) {
        const int s = Px(src, x, y)[ch];
        // The two weights add up to 257, and the ends are cut short to exact copies. With m = 100,
        // d = 200 and s = 50: (200 * 101 + 50 * 156) >> 8 = 28000 >> 8 = 109. The largest sum, 255
        // * 257 = 65535, still gives 255 and fits the byte.
        d[ch] = uint8_t(a2 >= 255 ? d[ch] : a2 <= 2 ? s : (d[ch] * a2 + s * (257 - a2)) >> 8);
      }
      uint8_t &al = wantAlpha[size_t((y + 2) * da->stride + x - 1)];
      // A mask of 255 leaves the destination alpha as it is and 0 clears it; 200 under a mask of
      // 100 becomes 20200 >> 8 = 78.
      al = uint8_t((al * (m + 1)) >> 8);
    }
  // Compared after the call, so a working page left behind by the copy would show up as a higher
  // count.
  const int pagesBefore = CountPages();
  EXPECT_EQ(Call("grp_alfa_tabled_copy", {src, 2, 1, 4, 4, dst, 1, 3, base, Table(256, [](int i) { return 300 - 2 * i; })}), 0);
  EXPECT_EQ(Errors(), 0) << Message();
  EXPECT_EQ(Snapshot(dst), want);
  EXPECT_EQ(Snapshot(da), wantAlpha);
  EXPECT_EQ(src->alphaPage, sa);
  EXPECT_EQ(CountPages(), pagesBefore);
  // The last refusal reads 4 x 4 pixels from (1, 1), up to column and row 4, but tiny ends at 2.
  // The page s8 gives the 8-bit to 8-bit case its own message.
  PageRecord *tiny = pages.Make(3, 3, 1, 10), *s8 = pages.Make(6, 5, 1, 11);
  EXPECT_REFUSALS("grp_alfa_tabled_copy", {{7, 0, 0, 4, 4, dst, 0, 0, base, Zeros(256)}, "転送元ページが存在しません"},
                  {{src, 0, 0, 4, 4, 7, 0, 0, base, Zeros(256)}, "転送先ページが存在しません"},
                  {{src, 0, 0, 4, 4, dst, 0, 0, 7, Zeros(256)}, "αのベースページが存在しません"},
                  {{src, 0, 0, 4, 4, dst, 0, 0, src, Zeros(256)}, "αのページが８ビットでは有りません"},
                  {{src, 0, 0, 4, 4, d8, 0, 0, base, Zeros(256)}, "24Bit->8Bitのコピーです"},
                  {{s8, 0, 0, 4, 4, d8, 0, 0, base, Zeros(256)}, "8Bit->8Bitのコピーです"},
                  {{src, 0, 0, 4, 4, dst, 0, 0, base, Zeros(100)}, "配列の要素が不足しています。"},
                  {{src, 1, 1, 4, 4, dst, 0, 0, tiny, Zeros(256)}, "αのベースページが転送元の範囲を覆っていません"});
}

TEST_F(Transform, RotateStretchAndMosaicFromScripts) {
  Pages pages;
  PageRecord *src = pages.Make(5, 5, 0, 1), *dst = pages.Make(5, 5, 0, 2);
  // A quarter turn clockwise on screen: the source's top left pixel (0, 0) lands at (4, 0). The
  // odd side gives a centre pixel, (2, 2), which stays in place, so the result is an exact
  // permutation of the pixels.
  EXPECT_EQ(Call("grp_modify_copy", {src, 0, 0, 5, 5, dst, 0, 0, 5, 5, 90.0, 1.0, 1.0}), 0);
  EXPECT_EQ(Errors(), 0);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(0, memcmp(Px(dst, x, y), Px(src, y, 4 - x), 3)) << x << "," << y;
  EXPECT_REFUSALS("grp_modify_copy", {{9, 0, 0, 5, 5, dst, 0, 0, 5, 5, 0.0, 1.0, 1.0}, "転送元ページが存在しません"},
                  {{src, 0, 0, 5, 5, 9, 0, 0, 5, 5, 0.0, 1.0, 1.0}, "転送先ページが存在しません"});

  // The stretch carries the alpha pages along when both pages have one.
  PageRecord *wide = pages.Make(10, 5, 0, 3), *sa = pages.Make(5, 5, 1, 4), *wa = pages.Make(10, 5, 1, 5);
  // Attached only now, so the rotation above ran on pages without alpha.
  SetPageAlpha(src, sa, 0);
  SetPageAlpha(wide, wa, 0);
  EXPECT_EQ(Call("grp_modcopy", {src, 0, 0, 5, 5, wide, 0, 0, 10, 5}), 0);
  // Doubling the width shows each source column twice, hence x / 2; the height is unchanged, and
  // row 2 stands for the others.
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(0, memcmp(Px(wide, x, 2), Px(src, x / 2, 2), 3)) << x;
    EXPECT_EQ(*Px(wa, x, 2), *Px(sa, x / 2, 2)) << x;
  }
  EXPECT_REFUSALS("grp_modcopy", {{9, 0, 0, 5, 5, wide, 0, 0, 10, 5}, "転送元ページが存在しません"},
                  {{src, 0, 0, 5, 5, 9, 0, 0, 10, 5}, "転送先ページが存在しません"});

  // Mosaic: a width of 0 becomes 1 (one column drawn), 8-bit pages are refused.
  PageRecord *m = pages.Make(5, 5, 0, 6), *m8 = pages.Make(5, 5, 1, 7);
  const std::vector<uint8_t> before = Snapshot(m);
  EXPECT_EQ(Call("make_mosaic", {src, 0, 0, 0, 5, m, 0, 0, 1}), 0);
  EXPECT_EQ(Errors(), 0);
  for (int y = 0; y < 5; ++y) {
    EXPECT_EQ(0, memcmp(Px(m, 0, y), Px(src, 0, y), 3)) << y;
    // The 12 bytes are the four remaining 24-bit pixels of the row, which must be untouched.
    EXPECT_EQ(0, memcmp(Px(m, 1, y), Px(before, m, 1, y), 12)) << y;
  }
  EXPECT_REFUSALS("make_mosaic", {{9, 0, 0, 5, 5, m, 0, 0, 2}, "転送元ページが存在しません"},
                  {{src, 0, 0, 5, 5, 9, 0, 0, 2}, "転送先ページが存在しません"},
                  {{m8, 0, 0, 5, 5, m, 0, 0, 2}, "8Bitには対応していません"},
                  {{src, 0, 0, 5, 5, m8, 0, 0, 2}, "8Bitには対応していません"});
}

#ifdef _WIN32  // the zoom reads the client size from the configuration
// The hooks below are lambdas without captures, so they record into this global. The counts add up
// over the calls, which lets a call that steers nothing show as an unchanged count.
struct Steered {
  int shifts = 0, layouts = 0;
  int32_t x = 0, y = 0, w = 0, h = 0;
  double sx = 0, sy = 0;
} g_steered;

TEST_F(Transform, DisplayOffsetAndZoomSteerThePresentation) {
  SetScreenSteering({[](int32_t x, int32_t y) {
                       ++g_steered.shifts;
                       g_steered.x = x, g_steered.y = y;
                     },
                     [](int32_t x, int32_t y, int32_t w, int32_t h, double sx, double sy) {
                       ++g_steered.layouts;
                       g_steered.x = x, g_steered.y = y, g_steered.w = w, g_steered.h = h, g_steered.sx = sx, g_steered.sy = sy;
                     }});
  EXPECT_EQ(Call("display_offset_set", {-7, 12}), 0);
  EXPECT_EQ(g_steered.shifts, 1);
  EXPECT_EQ(g_steered.x, -7);
  EXPECT_EQ(g_steered.y, 12);
  // f = 1500: offsets -(640 - 1500) / 2 and -(480 - 1500) / 2 of the default client size.
  EXPECT_EQ(Call("grp_zoom", {1.5}), 0);
  EXPECT_EQ(g_steered.layouts, 1);
  EXPECT_EQ(g_steered.x, 430);
  EXPECT_EQ(g_steered.y, 510);
  EXPECT_EQ(g_steered.w, 640);
  EXPECT_EQ(g_steered.h, 480);
  // The scale reaches the hook in thousandths, 1500 for a factor of 1.5.
  EXPECT_EQ(g_steered.sx, 1500.0);
  EXPECT_EQ(g_steered.sy, 1500.0);
  // An odd f is lowered by 1; a factor that is not finite steers nothing; huge ones are held.
  Call("grp_zoom", {1.0015});
  EXPECT_EQ(g_steered.sx, 1000.0);
  Call("grp_zoom", {double(NAN)});
  Call("grp_zoom", {double(INFINITY)});
  // The two layouts are those of 1.5 and 1.0015; neither NaN nor infinity added one.
  EXPECT_EQ(g_steered.layouts, 2);
  Call("grp_zoom", {3e38});
  EXPECT_EQ(g_steered.sx, double(1 << 30));
  // Removes the hooks, so the call that follows has nowhere to send its values and must still
  // return 0.
  SetScreenSteering({nullptr, nullptr});
  EXPECT_EQ(Call("grp_zoom", {2.0}), 0);  // without a presentation the values are dropped
}
#endif

TEST_F(Transform, HostileArgumentsToEveryBuiltin) {
  ForceDiagMode(1);  // product mode: the refusals are silent, so no box per call
  Pages pages;
  PageRecord *p24 = pages.Make(33, 21, 0, 1), *p8 = pages.Make(33, 21, 1, 2);
  SetPageAlpha(p24, pages.Make(33, 21, 1, 3), 0);
  // Both this list and the next have eight entries, because one pick from 0 to 7 indexes either of
  // them.
  const int32_t ints[] = {INT32_MIN, -1, 0, 1, 7, 255, 256, INT32_MAX};
  const double floats[] = {0.0, -1.0, 1e-30, 1e30, double(NAN), double(INFINITY), 360.0, 0.0021};
  const char *const names[] = {"page_create", "page_create_withalfa", "page_drawmode", "page_set_antidata",
                               "get_alfapage", "grp_point_get", "grp_point_set", "rgb", "rgba", "pic_unpack",
                               "grp_modify_copy", "grp_modcopy", "make_mosaic", "fuchidori_copy", "make_alfa_table",
                               "grp_alfa_tabled_copy", "display_offset_set", "grp_zoom"};
  for (const char *name : names) {
    const std::string shape = ShapeOf(name);
    // The final 2 serves page_drawmode, page_set_antidata and display_offset_set. A name added to
    // the list above with another number of arguments needs its own branch here.
    const int count = !strcmp(name, "page_create") || !strcmp(name, "page_create_withalfa") ? 3
                      : !strcmp(name, "grp_modify_copy")                                    ? 13
                      : !strcmp(name, "grp_modcopy") || !strcmp(name, "grp_alfa_tabled_copy") ? 10
                      : !strcmp(name, "make_mosaic")                                        ? 9
                      : !strcmp(name, "fuchidori_copy")                                     ? 6
                      : !strcmp(name, "make_alfa_table") || !strcmp(name, "grp_point_get") || !strcmp(name, "rgb") ? 3
                      : !strcmp(name, "grp_point_set") || !strcmp(name, "rgba") || !strcmp(name, "pic_unpack") ? 4
                      : !strcmp(name, "get_alfapage") || !strcmp(name, "grp_zoom")          ? 1
                                                                                             : 2;
    // As 7 and 8 share no factor, eight rounds take each argument position through all eight
    // picks. Later rounds repeat those argument sets on whatever the pages hold by then.
    for (int round = 0; round < 24; ++round) {
      std::vector<Arg> args;
      for (int k = 0; k < count; ++k) {
        // Positions past the end of the shape string are treated as integers.
        const char kind = k < int(shape.size()) ? shape[size_t(k)] : 'i';
        // Moving on by 3 per position gives neighbouring arguments different values: in round 1,
        // positions 0, 1 and 2 get picks 7, 2 and 5. Table lengths are pick * 40, so only pick 7,
        // with 280 elements, reaches 256.
        const int pick = (round * 7 + k * 3) % 8;
        if (kind == 'f') args.emplace_back(floats[pick]);
        else if (kind == 's') args.emplace_back(pick % 2 ? "p24" : "nothing");
        else if (kind == 'a') args.emplace_back(Table(pick * 40, [](int i) { return i * 9973 - 5000; }));
        else if (k == 0 || pick == 3) args.emplace_back(pick % 2 ? p24 : p8);
        else args.emplace_back(ints[pick]);
      }
      // Page sizes stay small: a huge page is a real allocation, not a hostile argument.
      if (!strncmp(name, "page_create", 11) && (args[0].i > 64 || args[1].i > 64)) continue;
      // The result is ignored on purpose, since the refusals differ by name and round; the test is
      // that each call returns at all.
      Call(name, args);
    }
  }
  // After all the calls the handle must still lead to the same page record.
  EXPECT_EQ(PageFromHandle(PageHandle(p24)), p24);
  // Undoes the product mode set at the top, under which refusals are silent.
  ForceDiagMode(0);
}

}  // namespace
