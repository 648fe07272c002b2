// The box glyph device.
#include "tests/graphics/glyphs/fake_glyph_device.h"

#include <stdlib.h>
#include <string.h>

// Draws text as solid ink rectangles on an 8-bit page, 0 for ink and 255 for background, and logs
// calls for tests to inspect. Open allocates a page per font, Draw marks it, and Surface hands out
// its current pointer and sizes. That view goes stale once Grow reallocates, so fetch it again
// afterwards. The log is shared by all fonts.
struct GlyphFont {
  GlyphFontSpec spec;
  GlyphSurface page;
};

static FakeGlyphLog g_log;

static int32_t Extent(GlyphFont *f, const char *chars, int32_t bytes) {
  int32_t total = 0;
  for (int32_t i = 0; i < bytes; ++i) {
    const unsigned char c = static_cast<unsigned char>(chars[i]);
    // A lead byte consumes its trail byte; as the last byte it counts as one width. At width 10,
    // bytes 41 82 A0 give 10 + 20 = 30.
    if (((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && i + 1 < bytes) {
      total += 2 * f->spec.width;
      ++i;
    } else if (c == '~') {
      total += 1 << 30;  // a device answering nonsense
    } else if (c != '|') {
      total += f->spec.width;
    }
  }
  return total;
}

static void Alloc(GlyphFont *f, int32_t width) {
  free(f->page.bits);
  f->page.width = width;
  f->page.height = f->spec.height;
  // Rows are padded to multiples of 4 bytes: width 10 gives stride 12.
  f->page.stride = (width + 3) / 4 * 4;
  f->page.bits = static_cast<uint8_t *>(malloc(static_cast<size_t>(f->page.stride) * f->page.height));
  memset(f->page.bits, 255, static_cast<size_t>(f->page.stride) * f->page.height);
}

static GlyphFont *Open(const GlyphFontSpec &spec, int32_t pageWidth) {
  GlyphFont *f = static_cast<GlyphFont *>(calloc(1, sizeof(GlyphFont)));
  f->spec = spec;
  Alloc(f, pageWidth);
  ++g_log.opens;
  g_log.specs.push_back(spec);
  g_log.faces.push_back(spec.face);
  return f;
}

static void Close(GlyphFont *f) {
  free(f->page.bits);
  free(f);
}

static GlyphSurface Surface(GlyphFont *f) { return f->page; }

static int Grow(GlyphFont *f, int32_t width) {
  // Growing discards earlier ink; a page already wide enough keeps it.
  if (width > f->page.width) Alloc(f, width);
  return 0;
}

static void Draw(GlyphFont *f, int32_t x, int32_t y, const char *chars, int32_t bytes) {
  ++g_log.draws;
  // Returning here also keeps "~" from looping over 2^30 columns.
  if (bytes == 1 && (chars[0] == ' ' || chars[0] == '~')) return;
  const int32_t e = Extent(f, chars, bytes);
  // x is the centre: extent 20 at x 30 inks columns 20 to 39.
  const int32_t left = x - e / 2;
  for (int32_t r = y; r < y + f->spec.height; ++r) {
    if (r < 0 || r >= f->page.height) continue;
    for (int32_t c = left; c < left + e; ++c)
      if (c >= 0 && c < f->page.width) f->page.bits[r * f->page.stride + c] = 0;
  }
}

static int Add(const char *path) {
  if (g_log.refuseAdd) return 0;
  g_log.added.push_back(path);
  return 1;
}

static int Remove(const char *path) {
  g_log.removed.push_back(path);
  return 1;
}

static const GlyphDevice kFake = {Open, Close, Surface, Grow, Extent, Draw, Add, Remove};

const GlyphDevice *FakeGlyphDevice() { return &kFake; }
FakeGlyphLog &FakeGlyphs() { return g_log; }

void InstallFakeGlyphDevice() {
  // This also resets refuseAdd, so set it after installing.
  g_log = FakeGlyphLog();
  SetGlyphDevice(&kFake);
}
