// Every fixture picture (engine formats from the project's encoder, PNG, BMP and JPEG
// from ImageMagick and from the fixture writer) decoded and compared with its
// reference pixels; then each file cut short and damaged, which must never crash.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/bmp_decode.h"
#include "graphics/jpeg_decode.h"
#include "graphics/png_decode.h"
#include "graphics/rct_decode.h"
#include "tests/support/test_files.h"

namespace {

struct Fixture {
  std::string file, mode, colourRef, alphaRef;
  int width, height, tolerance;
};

std::vector<Fixture> Manifest() {
  std::vector<Fixture> all;
  std::ifstream in("manifest.txt");
  Fixture f;
  while (in >> f.file >> f.width >> f.height >> f.mode >> f.colourRef >> f.alphaRef >> f.tolerance) all.push_back(f);
  return all;
}

std::string Ext(const std::string &file) { return file.substr(file.rfind('.')); }

// Decodes by extension; 0 when the decoder made a picture.
int Decode(const std::string &ext, const std::string &bytes, PicPair *out) {
  const uint8_t *d = reinterpret_cast<const uint8_t *>(bytes.data());
  memset(out, 0, sizeof *out);
  char base[RCT_NAME_MAX];
  if (ext == ".rct") return RctDecode(d, bytes.size(), &out->colour, base) == RCT_DECODED ? 0 : -1;
  if (ext == ".rc8") return Rc8Decode(d, bytes.size(), &out->colour) == RCT_DECODED ? 0 : -1;
  if (ext == ".bmp") return BmpDecode(d, bytes.size(), out);
  if (ext == ".png") return PngDecode(d, bytes.size(), out) == PNG_RESULT_OK ? 0 : -1;
  return JpegDecode(d, bytes.size(), &out->colour);
}

// A decoded pair released at the end of its scope.
struct Decoded {
  PicPair pair;
  ~Decoded() { PicPairFree(&pair); }
};

// Packed blue-green-red bytes of a picture, 8-bit ones through their palette.
std::string PackedColours(const PicImage &p) {
  std::string s;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const uint8_t *px = p.paletted ? p.palette + 4 * p.pixels[size_t(y) * p.stride + x]
                                     : p.pixels + size_t(y) * p.stride + 3 * x;
      s.append(reinterpret_cast<const char *>(px), 3);
    }
  return s;
}
std::string PackedBytes(const PicImage &p) {
  std::string s;
  for (int y = 0; y < p.height; ++y) s.append(reinterpret_cast<const char *>(p.pixels) + size_t(y) * p.stride, p.width);
  return s;
}

// Largest difference of two equally long byte strings (-1 when the lengths differ).
int MaxDifference(const std::string &a, const std::string &b) {
  if (a.size() != b.size()) return -1;
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, abs(uint8_t(a[i]) - uint8_t(b[i])));
  return worst;
}

TEST(PictureFiles, DecodedPixelsEqualTheReferences) {
  std::vector<Fixture> all = Manifest();
  ASSERT_GT(all.size(), 90u) << "fixtures missing";
  for (const Fixture &f : all) {
    SCOPED_TRACE(f.file);
    Decoded d;
    PicPair &pair = d.pair;
    int r = Decode(Ext(f.file), ReadWholeFile(f.file), &pair);
    if (f.mode == "fail") {
      EXPECT_NE(0, r);
      EXPECT_EQ(nullptr, pair.colour.pixels);
      EXPECT_EQ(nullptr, pair.plane.pixels);
      continue;
    }
    ASSERT_EQ(0, r);
    const PicImage &main = f.mode == "plane8" ? pair.plane : pair.colour;
    ASSERT_NE(nullptr, main.pixels);
    EXPECT_EQ(f.width, main.width);
    EXPECT_EQ(f.height, main.height);
    EXPECT_EQ(main.paletted ? (f.width + 3) / 4 * 4 : (3 * f.width + 3) / 4 * 4, main.stride);
    if (f.mode == "pal8") {  // engine 8-bit: indices and palette separately
      EXPECT_TRUE(ReadWholeFile(f.colourRef) == PackedBytes(main));
      std::string palette = ReadWholeFile(f.alphaRef), got;
      for (int i = 0; i < 256; ++i) got.append(reinterpret_cast<const char *>(main.palette) + 4 * i, 3);
      EXPECT_TRUE(palette == got);
      continue;
    }
    EXPECT_LE(MaxDifference(ReadWholeFile(f.colourRef), PackedColours(main)), f.tolerance);
    if (f.mode == "plane8") {
      EXPECT_EQ(nullptr, pair.colour.pixels);
      EXPECT_EQ(1, pair.plane.paletted);
    } else if (f.mode == "colour+plane") {
      ASSERT_NE(nullptr, pair.plane.pixels);
      std::string alpha = ReadWholeFile(f.alphaRef);
      for (char &c : alpha) c = char(255 - uint8_t(c));
      EXPECT_TRUE(alpha == PackedBytes(pair.plane));
    } else {
      EXPECT_EQ(nullptr, pair.plane.pixels);
    }
  }
}

TEST(PictureFiles, InterlacedEqualsSequential) {
  for (const char *stem : {"t0", "t0k", "t2", "t2k", "t3", "t3k", "t4", "t6"}) {
    SCOPED_TRACE(stem);
    Decoded da, db;
    PicPair &a = da.pair, &b = db.pair;
    ASSERT_EQ(0, Decode(".png", ReadWholeFile(std::string(stem) + ".png"), &a));
    ASSERT_EQ(0, Decode(".png", ReadWholeFile(std::string(stem) + "i.png"), &b));
    EXPECT_TRUE(PackedColours(a.colour) == PackedColours(b.colour));
    EXPECT_EQ(a.plane.pixels == nullptr, b.plane.pixels == nullptr);
    if (a.plane.pixels && b.plane.pixels) {
      EXPECT_TRUE(PackedBytes(a.plane) == PackedBytes(b.plane));
    }
  }
}

TEST(PictureFiles, HeaderReadsAgreeWithDecodes) {
  for (const Fixture &f : Manifest()) {
    if (Ext(f.file) != ".png" && Ext(f.file) != ".jpg") continue;
    SCOPED_TRACE(f.file);
    std::string bytes = ReadWholeFile(f.file);
    const uint8_t *d = reinterpret_cast<const uint8_t *>(bytes.data());
    int32_t w = 0, h = 0, plane = 0;
    if (Ext(f.file) == ".png") {
      PngSizeInfo info;
      if (PngReadHeader(d, bytes.size(), &info) != PNG_RESULT_OK) {
        EXPECT_EQ("fail", f.mode);
        continue;
      }
      w = info.width, h = info.height, plane = info.hasPlane;
    } else {
      ASSERT_EQ(0, JpegReadSize(d, bytes.size(), &w, &h));  // a CMYK header reads fine
    }
    EXPECT_EQ(f.width, w);
    EXPECT_EQ(f.height, h);
    EXPECT_EQ(f.mode == "colour+plane", plane != 0);
  }
}

// Every fixture cut at many lengths and with bytes overwritten: each decode ends with
// a picture or a failure, never a crash or a read outside the bytes (the sanitizer build).
TEST(PictureFiles, DamagedFilesNeverCrash) {
  for (const Fixture &f : Manifest()) {
    std::string good = ReadWholeFile(f.file);
    if (good.size() > 20000) continue;
    std::string ext = Ext(f.file);
    size_t step = good.size() > 600 ? good.size() / 150 : 1;
    for (size_t cut = 0; cut < good.size(); cut += step) {
      Decoded d;
      int r = Decode(ext, good.substr(0, cut), &d.pair);
      // Files of the fixture writer end right after the pixel data.
      if (ext != ".jpg" && f.file.compare(0, 2, "im") != 0 && cut + 16 < good.size()) {
        EXPECT_NE(0, r) << f.file << " cut at " << cut;
      }
    }
    uint32_t seed = 99;
    for (int round = 0; round < 40; ++round) {
      std::string bad = good;
      for (int k = 0; k < 4; ++k) {
        seed = seed * 1103515245u + 12345u;
        bad[(seed >> 8) % bad.size()] = char(seed >> 24);
      }
      Decoded d;
      Decode(ext, bad, &d.pair);
    }
  }
}

}  // namespace
