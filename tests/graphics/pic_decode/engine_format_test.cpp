// The engine's own picture formats from byte strings laid out by hand: single pixels,
// neighbour references with repeats, row spreading, differential names, the scrambled
// forms and every kind of damage; and the alpha-companion name test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/rct_decode.h"

namespace {

std::string U32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string U16(uint32_t v) { return std::string{char(v), char(v >> 8)}; }

// A ".rct" file: magic, size fields (data size from the data unless given), optional base name.
std::string Rct(const char *magic, uint32_t w, uint32_t h, const std::string &data, const std::string *base = nullptr,
                int64_t dataSize = -1) {
  std::string s = std::string(magic, 8) + U32(w) + U32(h) + U32(dataSize < 0 ? uint32_t(data.size()) : uint32_t(dataSize));
  if (base) s += U16(uint32_t(base->size())) + *base;
  return s + data;
}
std::string Rc8(uint32_t w, uint32_t h, const std::string &data) {
  std::string palette;
  for (int i = 0; i < 256; ++i) palette += std::string{char(i), char(255 - i), char(i / 2)};
  return std::string("六丁8_00", 8) + U32(w) + U32(h) + U32(uint32_t(data.size())) + palette + data;
}
const uint8_t *Bytes(const std::string &s) { return reinterpret_cast<const uint8_t *>(s.data()); }

int DecodeRct(const std::string &file, PicImage *out, char *base) { return RctDecode(Bytes(file), file.size(), out, base); }

// The row y of a decoded picture as a byte string.
std::string Row(const PicImage &p, int y) {
  int bytes = p.paletted ? p.width : p.width * 3;
  return std::string(reinterpret_cast<const char *>(p.pixels) + size_t(y) * p.stride, bytes);
}

TEST(EngineFormats, OnePixelPictureIsItsFirstPixelWithoutCodeByte) {
  PicImage p;
  char base[RCT_NAME_MAX] = "stale";
  ASSERT_EQ(RCT_DECODED, DecodeRct(Rct("六丁TC00", 1, 1, "\x01\x02\x03"), &p, base));
  EXPECT_EQ(std::string("\x01\x02\x03"), Row(p, 0));
  EXPECT_EQ(4, p.stride);
  EXPECT_STREQ("", base);  // emptied by every decode
  PicImageFree(&p);
}

TEST(EngineFormats, Rc8ReferenceFourBackRepeatsItsPattern) {
  // "ABCD" as literals (first pixel, then b = 2: three more), then index 3 (4 back)
  // with the u16 count form: 6 + 10 = 16 pixels, then 4 literals fill the second row.
  std::string data = std::string("A") + "\x02" "BCD" + char(0x80 | (3 << 3) | 7) + U16(6) + "\x03" "wxyz";
  PicImage p;
  ASSERT_EQ(RCT_DECODED, Rc8Decode(Bytes(Rc8(12, 2, data)), Rc8(12, 2, data).size(), &p));
  EXPECT_EQ(1, p.paletted);
  EXPECT_EQ(12, p.stride);
  EXPECT_EQ("ABCDABCDABCD", Row(p, 0));
  EXPECT_EQ("ABCDABCDwxyz", Row(p, 1));
  const uint8_t *e = p.palette + 4 * 'A';
  EXPECT_EQ((std::vector<int>{'A', 255 - 'A', 'A' / 2, 0}), (std::vector<int>{e[0], e[1], e[2], e[3]}));
  PicImageFree(&p);
}

TEST(EngineFormats, RctRowReferencesAndPaddedRows) {
  // Width 3 (9 bytes, stride 12): three literal pixels, then "one row up" (index 9)
  // for 3 pixels.
  std::string row = "abcdefghi";
  PicImage p;
  char base[RCT_NAME_MAX];
  std::string data = row.substr(0, 3) + "\x01" + row.substr(3) + char(0x80 | (9 << 2) | 2);
  ASSERT_EQ(RCT_DECODED, DecodeRct(Rct("六丁TC00", 3, 2, data), &p, base));
  EXPECT_EQ(12, p.stride);
  EXPECT_EQ(row, Row(p, 0));
  EXPECT_EQ(row, Row(p, 1));
  PicImageFree(&p);
  // Width 4: "one row up, three right" (index 6) lies 1 back; at width 5 it lies 2 back,
  // before the start when only one pixel is written.
  data = std::string("xyz") + char(0x80 | (6 << 2) | 2);
  ASSERT_EQ(RCT_DECODED, DecodeRct(Rct("六丁TC00", 4, 1, data), &p, base));
  EXPECT_EQ("xyzxyzxyzxyz", Row(p, 0));
  PicImageFree(&p);
  EXPECT_EQ(RCT_FAILED, DecodeRct(Rct("六丁TC00", 5, 1, data), &p, base));
}

TEST(EngineFormats, RunsPastTheEndAreCutAtThePicture) {
  PicImage p;
  char base[RCT_NAME_MAX];
  // Two pixels: a three-pixel reference and a long literal run both end at the picture.
  ASSERT_EQ(RCT_DECODED, DecodeRct(Rct("六丁TC00", 2, 1, std::string("pqr") + char(0x82)), &p, base));
  EXPECT_EQ("pqrpqr", Row(p, 0));
  PicImageFree(&p);
  ASSERT_EQ(RCT_DECODED, DecodeRct(Rct("六丁TC00", 2, 1, std::string("pqr") + "\x05" "stu"), &p, base));
  EXPECT_EQ("pqrstu", Row(p, 0));
  PicImageFree(&p);
}

TEST(EngineFormats, DifferentialNameKeepsOnlyTheFileNamePart) {
  struct Case { std::string stored; const char *expected; int result; };
  const Case cases[] = {
      {std::string("base.png\0", 9), "base.png", RCT_DECODED},
      {std::string("..\\..\\cg/base.rct\0", 18), "base.rct", RCT_DECODED},
      {std::string("noend.bmp"), "noend.bmp", RCT_DECODED},
      {std::string("\x95\x5c\x8e\xa6.png\0", 9), "\x95\x5c\x8e\xa6.png", RCT_DECODED},  // 表示: 0x5C is a trail byte
      {std::string(261, 'n'), "", RCT_FAILED},
  };
  for (const Case &c : cases) {
    PicImage p;
    char base[RCT_NAME_MAX];
    EXPECT_EQ(c.result, DecodeRct(Rct("六丁TC01", 1, 1, "\x01\x02\x03", &c.stored), &p, base)) << c.expected;
    EXPECT_STREQ(c.expected, base);
    PicImageFree(&p);
  }
}

TEST(EngineFormats, ScrambledFormsGiveABlankPictureOfTheHeaderSize) {
  PicImage p;
  char base[RCT_NAME_MAX];
  std::string name("b.rct\0", 6);
  ASSERT_EQ(RCT_UNDECODED, DecodeRct(Rct("六丁TS01", 5, 3, "\x11\x22\x33\x44\x55", &name), &p, base));
  EXPECT_EQ(5, p.width);
  EXPECT_EQ(3, p.height);
  EXPECT_EQ(std::string(15, '\0'), Row(p, 2));
  EXPECT_STREQ("b.rct", base);
  PicImageFree(&p);
}

TEST(EngineFormats, DamagedFilesFailWithoutAPicture) {
  const std::string good("\x01\x02\x03\x00\x04\x05\x06", 7);  // two literal pixels
  std::string longName(300, 'x');
  struct Case { const char *what; std::string file; };
  const Case cases[] = {
      {"wrong magic", Rct("六丁TX00", 2, 1, good)},
      {"rc8 magic in an rct", Rct("六丁8_00", 2, 1, good)},
      {"header cut", Rct("六丁TC00", 2, 1, good).substr(0, 15)},
      {"data size beyond the file", Rct("六丁TC00", 2, 1, good, nullptr, 8)},
      {"codes end early", Rct("六丁TC00", 3, 1, good)},
      {"literal run beyond the data", Rct("六丁TC00", 3, 1, "\x01\x02\x03\x05\x04")},
      {"u16 count cut", Rct("六丁TC00", 3, 1, std::string("\x01\x02\x03") + char(0x83))},
      {"reference before the start", Rct("六丁TC00", 5, 1, std::string("\x01\x02\x03") + char(0x80 | (1 << 2)))},
      {"reference to itself", Rct("六丁TC00", 3, 2, std::string("\x01\x02\x03") + char(0x80 | (6 << 2)))},
      {"reference ahead", Rct("六丁TC00", 1, 3, std::string("\x01\x02\x03") + char(0x80 | (6 << 2)))},
      {"zero width", Rct("六丁TC00", 0, 1, good)},
      {"zero height", Rct("六丁TC00", 2, 0, good)},
      {"huge size", Rct("六丁TC00", 0x10000, 0x10000, good)},
      {"name longer than the file", Rct("六丁TC01", 2, 1, U16(300) + "ab")},
      {"name over 260 bytes", Rct("六丁TC01", 2, 1, good, &longName)},
      {"scrambled data cut", Rct("六丁TS00", 2, 1, good, nullptr, 100)},
  };
  for (const Case &c : cases) {
    PicImage p;
    char base[RCT_NAME_MAX];
    EXPECT_EQ(RCT_FAILED, DecodeRct(c.file, &p, base)) << c.what;
    EXPECT_EQ(nullptr, p.pixels) << c.what;
    EXPECT_STREQ("", base) << c.what;
  }
  const std::string rc8Cases[] = {Rc8(2, 1, "A").substr(0, 700), Rc8(4, 1, std::string("A") + char(0x80 | (1 << 3))),
                                  Rc8(0, 5, "A"), Rc8(3, 1, std::string("A") + char(0x80 | 7))};
  for (const std::string &f : rc8Cases) {
    PicImage p;
    EXPECT_EQ(RCT_FAILED, Rc8Decode(Bytes(f), f.size(), &p));
    EXPECT_EQ(nullptr, p.pixels);
  }
}

TEST(EngineFormats, MaskNames) {
  struct Case { const char *name; int mask; };
  const Case cases[] = {{"chara_", 1}, {"chara_.png", 1}, {"a_.b.png", 1}, {"chara", 0},    {"cha_ra.png", 0},
                        {"_chara", 0}, {"_", 0},          {"_.png", 0},    {"a__", 1},      {"\x83\x5f.png", 0},
                        {"\x83\x5f", 0}, {"\x83\x5f_.png", 1}};  // ダ ends in byte 0x5F
  for (const Case &c : cases) EXPECT_EQ(c.mask, IsMaskName(c.name)) << c.name;
  struct BaseCase { const char *bare, *base; };
  const BaseCase bases[] = {{"chara_", "chara"}, {"a__", "a_"}, {"\x83\x5f_", "\x83\x5f"},
                            {"_", nullptr},      {"\x83\x5f", nullptr}, {"a_b", nullptr}};
  for (const BaseCase &c : bases) {
    char base[16] = "untouched";
    EXPECT_EQ(c.base != nullptr, MaskBaseName(c.bare, base, sizeof base)) << c.bare;
    EXPECT_STREQ(c.base ? c.base : "untouched", base);
  }
}

}  // namespace
