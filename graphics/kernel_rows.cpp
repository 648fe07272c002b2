// Row kernels. The wide forms use 16-bit lanes (SSE2 registers, which every processor
// this program is built for has, alongside MMX): bytes widen to 16 bits, multiply, add,
// shift right by 8 and pack back, which equals the integer formula exactly because no
// intermediate exceeds 65535. Tails and the plain forms are scalar.
#include "graphics/kernel_rows.h"

#include <string.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#ifndef DORVAK_NATIVE
int HasMmx();  // system helper: CPUID feature test, cached
#else
static int HasMmx() {
#if defined(__x86_64__) || defined(__i386__)
  return __builtin_cpu_supports("mmx") ? 1 : 0;
#else
  return 0;
#endif
}
#endif

static int g_mmxOverride = -1;

void SetRowBlendMmxOverride(int mode) { g_mmxOverride = mode; }
int RowBlendUsesMmx() { return g_mmxOverride >= 0 ? g_mmxOverride : HasMmx(); }

static inline int32_t ClampLevel(int32_t level) { return level < 0 ? 0 : level > 255 ? 255 : level; }

// out = (a * wa + b * wb) >> 8 with wa + wb = 257 (wa, wb in 1..256).
static void WeightBytes(uint8_t *out, const uint8_t *a, const uint8_t *b, size_t n, int wa, int wb) {
  size_t i = 0;
#ifdef __SSE2__
  const __m128i va = _mm_set1_epi16(static_cast<short>(wa)), vb = _mm_set1_epi16(static_cast<short>(wb));
  const __m128i z = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + i));
    __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + i));
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(x, z), va), _mm_mullo_epi16(_mm_unpacklo_epi8(y, z), vb));
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(x, z), va), _mm_mullo_epi16(_mm_unpackhi_epi8(y, z), vb));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8)));
  }
#endif
  for (; i < n; ++i) out[i] = static_cast<uint8_t>((a[i] * wa + b[i] * wb) >> 8);
}

static void WeightBytesScalar(uint8_t *out, const uint8_t *a, const uint8_t *b, size_t n, int wa, int wb) {
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>((a[i] * wa + b[i] * wb) >> 8);
}

struct BlendTables {
  uint8_t first[256];
  uint8_t second[256];
};

static void BuildBlendTables(BlendTables &t, int32_t level) {
  for (int i = 0; i < 256; ++i) {
    t.first[i] = static_cast<uint8_t>((i * (level + 1)) >> 8);
    t.second[i] = static_cast<uint8_t>((i * (256 - level)) >> 8);
  }
}

void BlendRow8(uint8_t *out, const uint8_t *first, const uint8_t *second, size_t count, int32_t level) {
  level = ClampLevel(level);
  if (RowBlendUsesMmx()) WeightBytes(out, first, second, count, level + 1, 256 - level);
  else WeightBytesScalar(out, first, second, count, level + 1, 256 - level);
}

void BlendRow24(uint8_t *out, const uint8_t *first, const uint8_t *second, size_t pixels, int32_t level) {
  level = ClampLevel(level);
  size_t n = pixels * 3;
  if (RowBlendUsesMmx()) {
    WeightBytes(out, first, second, n, level + 1, 256 - level);
    return;
  }
  BlendTables t;
  BuildBlendTables(t, level);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(t.first[first[i]] + t.second[second[i]]);
}

void BlendRowPal(uint8_t *out, const uint8_t *first, const uint8_t *indices, const uint8_t *palette,
                 size_t pixels, int32_t level) {
  level = ClampLevel(level);
  BlendTables t;
  BuildBlendTables(t, level);
  // The second weight per palette entry and channel, looked up once per pixel.
  uint8_t weighted[256 * 4];
  for (int i = 0; i < 256 * 4; ++i) weighted[i] = t.second[palette[i]];
  for (size_t p = 0; p < pixels; ++p) {
    const uint8_t *e = weighted + 4 * indices[p];
    uint8_t *o = out + 3 * p;
    const uint8_t *f = first + 3 * p;
    o[0] = static_cast<uint8_t>(t.first[f[0]] + e[0]);
    o[1] = static_cast<uint8_t>(t.first[f[1]] + e[1]);
    o[2] = static_cast<uint8_t>(t.first[f[2]] + e[2]);
  }
}

static inline void MaskPixel(uint8_t *d, const uint8_t *s, int a) {
  if (a >= 255) return;
  if (a <= 2) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
    return;
  }
  int b = 257 - a;
  d[0] = static_cast<uint8_t>((d[0] * a + s[0] * b) >> 8);
  d[1] = static_cast<uint8_t>((d[1] * a + s[1] * b) >> 8);
  d[2] = static_cast<uint8_t>((d[2] * a + s[2] * b) >> 8);
}

// Masks come in long runs (opaque bodies, transparent surroundings): runs that keep
// the destination are stepped over and runs that take the source are copied whole.
void MaskBlendRow24(uint8_t *dst, const uint8_t *src, size_t pixels, const uint8_t *mask, int32_t level) {
  if (level >= 255) return;
  if (level < -256) level = -256;
  const int keepFrom = 254 - level, copyUpTo = 1 - level;  // a >= 255 and a <= 2
  size_t p = 0;
  while (p < pixels) {
    const int m = mask[p];
    if (m >= keepFrom) {
      for (++p; p < pixels && mask[p] >= keepFrom; ++p) {
      }
    } else if (m <= copyUpTo) {
      size_t q = p + 1;
      while (q < pixels && mask[q] <= copyUpTo) ++q;
      memcpy(dst + 3 * p, src + 3 * p, 3 * (q - p));
      p = q;
    } else {
      MaskPixel(dst + 3 * p, src + 3 * p, m + level + 1);
      ++p;
    }
  }
}

void MaskBlendRowPal(uint8_t *dst, const uint8_t *indices, const uint8_t *palette, size_t pixels,
                     const uint8_t *mask, int32_t level) {
  if (level >= 255) return;
  if (level < -256) level = -256;
  for (size_t p = 0; p < pixels; ++p) MaskPixel(dst + 3 * p, palette + 4 * indices[p], mask[p] + level + 1);
}

void MaskFillRow24(uint8_t *dst, const uint8_t *mask, size_t pixels, int32_t colour) {
  const int cb = (colour >> 16) & 255, cg = (colour >> 8) & 255, cr = colour & 255;
  for (size_t p = 0; p < pixels; ++p) {
    int m = mask[p];
    uint8_t *d = dst + 3 * p;
    if (m >= 254) continue;
    if (m <= 1) {
      d[0] = static_cast<uint8_t>(cb);
      d[1] = static_cast<uint8_t>(cg);
      d[2] = static_cast<uint8_t>(cr);
      continue;
    }
    int a = m + 1, b = 257 - a;
    d[0] = static_cast<uint8_t>((cb * b + d[0] * a) >> 8);
    d[1] = static_cast<uint8_t>((cg * b + d[1] * a) >> 8);
    d[2] = static_cast<uint8_t>((cr * b + d[2] * a) >> 8);
  }
}

#ifdef __SSE2__
// Replaces every whole 16-byte block of dst by op(dst block, src block); returns the
// bytes done, the scalar tail follows in the caller.
template <class Op>
static inline size_t ByBlocks(uint8_t *dst, const uint8_t *src, size_t count, Op op) {
  size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(dst + i));
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i), op(d, s));
  }
  return i;
}
#endif

void AddRow(uint8_t *dst, const uint8_t *src, size_t count, int32_t level) {
  if (level == 255) return;
  size_t i = 0;
  if (level == 0) {
#ifdef __SSE2__
    i = ByBlocks(dst, src, count, [](__m128i d, __m128i s) { return _mm_adds_epu8(d, s); });
#endif
    for (; i < count; ++i) {
      int v = dst[i] + src[i];
      dst[i] = static_cast<uint8_t>(v > 255 ? 255 : v);
    }
    return;
  }
  const int w = level >= 255 ? 0 : level <= 0 ? 255 : 255 - level;
#ifdef __SSE2__
  const __m128i vw = _mm_set1_epi16(static_cast<short>(w)), z = _mm_setzero_si128();
  i = ByBlocks(dst, src, count, [vw, z](__m128i d, __m128i s) {
    __m128i lo = _mm_add_epi16(_mm_unpacklo_epi8(d, z), _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, z), vw), 8));
    __m128i hi = _mm_add_epi16(_mm_unpackhi_epi8(d, z), _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, z), vw), 8));
    return _mm_packus_epi16(lo, hi);
  });
#endif
  for (; i < count; ++i) {
    int v = dst[i] + ((w * src[i]) >> 8);
    dst[i] = static_cast<uint8_t>(v > 255 ? 255 : v);
  }
}

void LightenRow(uint8_t *dst, const uint8_t *src, size_t count, int32_t level) {
  if (level == 255 || level < 0) return;
  size_t i = 0;
  if (level == 0) {
#ifdef __SSE2__
    i = ByBlocks(dst, src, count, [](__m128i d, __m128i s) { return _mm_max_epu8(d, s); });
#endif
    for (; i < count; ++i)
      if (src[i] > dst[i]) dst[i] = src[i];
    return;
  }
  const int keep = level > 256 ? 256 : level, mix = 256 - keep;
#ifdef __SSE2__
  const __m128i vk = _mm_set1_epi16(static_cast<short>(keep)), vm = _mm_set1_epi16(static_cast<short>(mix));
  const __m128i z = _mm_setzero_si128();
  i = ByBlocks(dst, src, count, [vk, vm, z](__m128i d, __m128i s) {
    __m128i m = _mm_max_epu8(d, s);
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, z), vk), _mm_mullo_epi16(_mm_unpacklo_epi8(m, z), vm));
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, z), vk), _mm_mullo_epi16(_mm_unpackhi_epi8(m, z), vm));
    return _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
  });
#endif
  for (; i < count; ++i) {
    int d = dst[i], m = src[i] > d ? src[i] : d;
    dst[i] = static_cast<uint8_t>((d * keep + m * mix) >> 8);
  }
}

void MultiplyRow(uint8_t *dst, const uint8_t *src, size_t count, int32_t level) {
  const int b = level < 0 ? 1 : level > 255 ? 256 : level + 1, rest = 256 - b;
  size_t i = 0;
#ifdef __SSE2__
  const __m128i vb = _mm_set1_epi16(static_cast<short>(b)), vr = _mm_set1_epi16(static_cast<short>(rest));
  const __m128i one = _mm_set1_epi16(1), z = _mm_setzero_si128();
  i = ByBlocks(dst, src, count, [vb, vr, one, z](__m128i d, __m128i s) {
    __m128i dl = _mm_unpacklo_epi8(d, z), dh = _mm_unpackhi_epi8(d, z);
    __m128i pl = _mm_srli_epi16(_mm_mullo_epi16(dl, _mm_add_epi16(_mm_unpacklo_epi8(s, z), one)), 8);
    __m128i ph = _mm_srli_epi16(_mm_mullo_epi16(dh, _mm_add_epi16(_mm_unpackhi_epi8(s, z), one)), 8);
    __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(dl, vb), _mm_mullo_epi16(pl, vr)), 8);
    __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(dh, vb), _mm_mullo_epi16(ph, vr)), 8);
    return _mm_packus_epi16(lo, hi);
  });
#endif
  for (; i < count; ++i) {
    int d = dst[i], p = (d * (src[i] + 1)) >> 8;
    dst[i] = static_cast<uint8_t>((b * d + rest * p) >> 8);
  }
}

void MulRow8(uint8_t *dst, const uint8_t *src, size_t count) {
  for (size_t i = 0; i < count; ++i) dst[i] = static_cast<uint8_t>((dst[i] * (src[i] + 1)) >> 8);
}

void RevMulRow8(uint8_t *dst, const uint8_t *src, size_t count) {
  for (size_t i = 0; i < count; ++i) dst[i] = static_cast<uint8_t>(255 - (((255 - dst[i]) * (256 - src[i])) >> 8));
}

void PaletteRow24(uint8_t *dst, const uint8_t *indices, const uint8_t *palette, size_t pixels) {
  for (size_t p = 0; p < pixels; ++p) {
    const uint8_t *e = palette + 4 * indices[p];
    dst[3 * p] = e[0];
    dst[3 * p + 1] = e[1];
    dst[3 * p + 2] = e[2];
  }
}
