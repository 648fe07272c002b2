// Picture decoding for an 800x600 picture: the engine's PNG and JPEG readers beside
// the libraries' own bare decode loops of the same bytes, the ".rct" decoder, and the
// whole load of each file from a data folder into a page.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "core/datafs/datafile.h"
#include "graphics/jpeg_decode.h"
#include "graphics/page.h"
#include "graphics/pic_image.h"
#include "graphics/picture_cache.h"
#include "graphics/picture_formats.h"
#include "graphics/png_decode.h"
#include "graphics/rct_decode.h"
#include "tests/bench/bench.h"

namespace {

// Makes one synthetic picture, encodes it in memory as PNG, JPEG and ".rct", and measures how long
// the engine takes to decode and load each form. BenchFiles encodes once and hands the same bytes
// to the engine's decoders and to the bare library loops, so both sides of a ratio do the same
// work. The case times the decoders on memory first, then writes the three files to a temporary
// folder and times whole loads from it. It ends by timing parts of a load separately and removing
// the folder.
const int kW = 800, kH = 600;

// A picture with smooth gradients, flat areas and some noise, blue-green-red packed.
std::vector<uint8_t> BenchPicture() {
  std::vector<uint8_t> p(size_t(kW) * kH * 3);
  uint32_t seed = 7;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      seed = seed * 1103515245u + 12345u;
      uint8_t *q = &p[(size_t(y) * kW + x) * 3];
      // Tiles of 64x48 pixels, every third one along a row or column flat: they give the ".rct"
      // encoder long runs, while the noise elsewhere breaks them up.
      int flat = ((x / 64) + (y / 48)) % 3 == 0;
      // Noise of 0 to 7 goes into blue alone. Near the right edge the sum can pass 255 and wrap: x
      // = 799 gives 254 + 7 = 261, stored as 5.
      q[0] = uint8_t(flat ? 200 : x * 255 / kW + ((seed >> 16) & 7));
      q[1] = uint8_t(flat ? 120 : y * 255 / kH);
      q[2] = uint8_t(flat ? 40 : (x + y) / 6);
    }
  return p;
}

// libpng hands over the file in pieces of varying length; the vector registered as its io pointer
// collects them in order.
void PngWriteBytes(png_structp png, png_bytep data, size_t length) {
  auto *out = static_cast<std::vector<uint8_t> *>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
// A vector needs no flushing, but passing null instead would make libpng fall back on its own
// flush, which treats the io pointer as a FILE.
void PngFlushNone(png_structp) {}

std::vector<uint8_t> EncodePng(const std::vector<uint8_t> &bgr) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, PngWriteBytes, PngFlushNone);
  png_set_IHDR(png, info, kW, kH, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // The rows are blue-green-red while the file is declared RGB, so libpng swaps the bytes as it
  // writes.
  png_set_bgr(png);
  for (int y = 0; y < kH; ++y) png_write_row(png, const_cast<uint8_t *>(&bgr[size_t(y) * kW * 3]));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<uint8_t> EncodeJpeg(const std::vector<uint8_t> &bgr) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char *mem = nullptr;
  unsigned long size = 0;
  // libjpeg allocates this buffer and may replace it with a larger one. The pointer and size are
  // final only after jpeg_finish_compress, and the buffer is the caller's to free.
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = kW;
  c.image_height = kH;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 90, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(size_t(kW) * 3);
  while (c.next_scanline < c.image_height) {
    const uint8_t *src = &bgr[size_t(c.next_scanline) * kW * 3];
    // JCS_RGB promises red first, so each pixel is turned round into a row of its own and the
    // shared picture stays unchanged.
    for (int x = 0; x < kW; ++x) row[3 * x] = src[3 * x + 2], row[3 * x + 1] = src[3 * x + 1], row[3 * x + 2] = src[3 * x];
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  std::vector<uint8_t> out(mem, mem + size);
  jpeg_destroy_compress(&c);
  free(mem);
  return out;
}

// A plain ".rct": runs of the left neighbour and of the pixel above, literals between.
std::vector<uint8_t> EncodeRct(const std::vector<uint8_t> &bgr) {
  // The first pixel is stored bare, since it has neither a left neighbour nor a row above to copy
  // from.
  std::vector<uint8_t> data(bgr.begin(), bgr.begin() + 3);
  const size_t n = size_t(kW) * kH;
  auto same = [&](size_t a, size_t b) { return memcmp(&bgr[a * 3], &bgr[b * 3], 3) == 0; };
  std::vector<uint8_t> literals;
  auto flush = [&]() {
    for (size_t at = 0; at < literals.size();) {
      size_t count = std::min<size_t>((literals.size() - at) / 3, 127);
      // A literal code keeps its top bit clear and holds the pixel count less one, at most 126. So
      // 300 literal pixels become groups of 127, 127 and 46, with codes 126, 126 and 45.
      data.push_back(uint8_t(count - 1));
      data.insert(data.end(), literals.begin() + at, literals.begin() + at + count * 3);
      at += count * 3;
    }
    literals.clear();
  };
  for (size_t i = 1; i < n;) {
    size_t left = 0, up = 0;
    while (i + left < n && left < 65539 && same(i + left, i + left - 1)) ++left;
    while (i >= size_t(kW) && i + up < n && up < 65539 && same(i + up, i + up - kW)) ++up;
    // Both runs stop at 65539, the longest that fits: the 16-bit length field holds the run less
    // 4. On a tie the left neighbour is used.
    size_t run = std::max(left, up);
    if (run >= 1) {
      // Pending literals come before this run in the picture, so they must be written first.
      flush();
      // The top bit marks a run, the middle bits hold the source index and the low two bits the
      // length. A run of 3 from the row above is 0xA4 | 2 = 0xA6; a run of 10 is 0xA7, then 6 and
      // 0.
      int code = 0x80 | ((left >= up ? 0 : 9) << 2);  // 1 back, or one row up
      if (run <= 3) {
        data.push_back(uint8_t(code | (run - 1)));
      } else {
        data.push_back(uint8_t(code | 3));
        data.push_back(uint8_t(run - 4));
        data.push_back(uint8_t((run - 4) >> 8));
      }
      i += run;
    } else {
      literals.insert(literals.end(), &bgr[i * 3], &bgr[i * 3] + 3);
      ++i;
    }
  }
  // Literals after the last run are still waiting here; without this the data would end short of
  // the picture.
  flush();
  std::vector<uint8_t> file;
  const char *magic = "六丁TC00";
  file.insert(file.end(), magic, magic + 8);
  // Width, height and data size follow as little-endian 32-bit numbers, 800 being stored as 20 03
  // 00 00. The size includes the bare first pixel.
  for (uint32_t v : {uint32_t(kW), uint32_t(kH), uint32_t(data.size())})
    for (int k = 0; k < 4; ++k) file.push_back(uint8_t(v >> (8 * k)));
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

// The floor for PngDecode: libpng alone, reading from memory into a buffer that is already there.
// The buffer must hold kH rows of PicStride(kW, 0) bytes.
void BarePngLoop(const std::vector<uint8_t> &file, uint8_t *out) {
  struct Src { const uint8_t *p; size_t left; } src = {file.data(), file.size()};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_read_fn(png, &src, [](png_structp p, png_bytep d, size_t n) {
    Src *s = static_cast<Src *>(png_get_io_ptr(p));
    memcpy(d, s->p, n);
    s->p += n, s->left -= n;
  });
  png_read_info(png, info);
  png_set_bgr(png);
  for (int y = 0; y < kH; ++y) png_read_row(png, out + size_t(y) * PicStride(kW, 0), nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
}

// No output colour space is set, so the rows come out in libjpeg's default red-green-blue order.
void BareJpegLoop(const std::vector<uint8_t> &file, uint8_t *out) {
  jpeg_decompress_struct d;
  jpeg_error_mgr err;
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, const_cast<uint8_t *>(file.data()), file.size());
  jpeg_read_header(&d, TRUE);
  jpeg_start_decompress(&d);
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = out + size_t(d.output_scanline) * PicStride(kW, 0);
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
}

struct Files {
  std::vector<uint8_t> png, jpeg, rct;
};
const Files &BenchFiles() {
  static Files files;
  // An empty PNG means nothing has been encoded yet, so the first call does all the encoding and
  // later ones return the same bytes.
  if (files.png.empty()) {
    std::vector<uint8_t> bgr = BenchPicture();
    files.png = EncodePng(bgr);
    files.jpeg = EncodeJpeg(bgr);
    files.rct = EncodeRct(bgr);
  }
  return files;
}

}  // namespace

// Decodes and whole loads as multiples of the libraries' bare loops over the same
// bytes (1.00 = as fast as the bare loop; the loads include reading the file from a
// data folder and making the page); the ".rct" decoder beside memcpy of its page.
BENCH(pictures_800x600) {
  const Files &f = BenchFiles();
  std::vector<uint8_t> out(size_t(PicStride(kW, 0)) * kH), copy(out.size());
  auto barePng = [&] { BarePngLoop(f.png, out.data()); };
  auto bareJpeg = [&] { BareJpegLoop(f.jpeg, out.data()); };
  auto memcpyPage = [&] { memcpy(copy.data(), out.data(), out.size()); };
  // The engine's figure includes allocating and freeing the result on every call, while the bare
  // loop reuses one buffer.
  BenchReportRatio("png PngDecode", BenchTimeRounds(barePng, [&] {
    PicPair p;
    PngDecode(f.png.data(), f.png.size(), &p);
    PicPairFree(&p);
  }), "the bare libpng loop's time");
  BenchReportRatio("jpeg JpegDecode", BenchTimeRounds(bareJpeg, [&] {
    PicImage p;
    JpegDecode(f.jpeg.data(), f.jpeg.size(), &p);
    PicImageFree(&p);
  }), "the bare libjpeg loop's time");
  BenchReportRatio("rct RctDecode", BenchTimeRounds(memcpyPage, [&] {
    PicImage p;
    char base[RCT_NAME_MAX];
    // A failed decode returns early and would pass for a very fast one, so it is reported.
    if (RctDecode(f.rct.data(), f.rct.size(), &p, base) != RCT_DECODED) fprintf(stderr, "rct did not decode\n");
    PicImageFree(&p);
  }), "memcpy of the page's time");

  // The files in a data folder of their own, loaded into pages without the cache.
  char folder[MAX_PATH];
  GetTempPathA(sizeof folder, folder);
  // GetTempPathA leaves a trailing backslash, so the folder name is appended directly.
  strcat(folder, "dorvak_bench_pictures");
  CreateDirectoryA(folder, nullptr);
  const struct {
    const char *file;
    const std::vector<uint8_t> *bytes;
    const char *anchorName;
    std::function<void()> anchor;
  } files[] = {{"bench.png", &f.png, "the bare libpng loop's time", barePng},
               {"bench.jpg", &f.jpeg, "the bare libjpeg loop's time", bareJpeg},
               {"bench.rct", &f.rct, "memcpy of the page's time", memcpyPage}};
  for (const auto &file : files) {
    FILE *o = fopen((std::string(folder) + "\\" + file.file).c_str(), "wb");
    fwrite(file.bytes->data(), 1, file.bytes->size(), o);
    fclose(o);
  }
  SetDataFolder(folder);
  SetPictureCacheBudget(0);
  for (const auto &file : files) {
    std::string name = std::string("load ") + file.file + " LoadPictureCopy";
    BenchReportRatio(name.c_str(), BenchTimeRounds(file.anchor, [&] {
      // Called inside the timed part, so that each round goes back to the file.
      ForgetPictureFiles();
      ReleasePage(LoadPictureCopy(file.file), 0);
    }), file.anchorName);
    DeleteFileA((std::string(folder) + "\\" + file.file).c_str());
  }
  // What a load adds to the bare loop: a fresh page (its memory is touched for the
  // first time by the decode) and the reading of the file.
  BenchReportRatio("  of which: page made and released", BenchTimeRounds(bareJpeg, [&] { ReleasePage(CreatePage24(kW, kH, 0), 1); }),
                   "the bare libjpeg loop's time");
  BenchReportRatio("  of which: bare loop into a fresh page", BenchTimeRounds(bareJpeg, [&] {
    PageRecord *page = CreatePage24(kW, kH, 0);
    BareJpegLoop(f.jpeg, page->bits);
    ReleasePage(page, 1);
  }), "the bare libjpeg loop's time");
  // RemoveDirectoryA takes only an empty folder, so the files have to be deleted before this.
  RemoveDirectoryA(folder);
  printf("sizes: png %u, jpeg %u, rct %u bytes\n", unsigned(f.png.size()), unsigned(f.jpeg.size()),
         unsigned(f.rct.size()));
}
