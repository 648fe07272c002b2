// Row kernels. The wide forms work on 16 bytes at a time in SSE2's 16-bit lanes (every
// processor this program is built for has SSE2, alongside MMX) and equal the integer
// formulas exactly; tails shorter than a block and the plain forms are scalar.
#include "graphics/kernel_rows.h"

#include <string.h>

#include "graphics/kernel_simd.h"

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
  const __m128i va = _mm_set1_epi16(static_cast<short>(wa));
  for (; i + 16 <= n; i += 16) StoreBytes16(out + i, MixBytes(LoadBytes16(a + i), LoadBytes16(b + i), va, va));
#endif
  for (; i < n; ++i) out[i] = static_cast<uint8_t>((a[i] * wa + b[i] * wb) >> 8);
}

static void WeightBytesScalar(uint8_t *out, const uint8_t *a, const uint8_t *b, size_t n, int wa, int wb) {
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>((a[i] * wa + b[i] * wb) >> 8);
}

void BlendRow8(uint8_t *out, const uint8_t *first, const uint8_t *second, size_t count, int32_t level) {
  level = ClampLevel(level);
  if (RowBlendUsesMmx()) WeightBytes(out, first, second, count, level + 1, 256 - level);
  else WeightBytesScalar(out, first, second, count, level + 1, 256 - level);
}

// The table form: T1[first] + T2[second] with T1[i] = (i * (L + 1)) >> 8 and
// T2[i] = (i * (256 - L)) >> 8, computed per byte as the tables would give it.
static void TabledBytes(uint8_t *out, const uint8_t *first, const uint8_t *second, size_t n, int32_t level) {
  const int wa = level + 1, wb = 256 - level;
  size_t i = 0;
#ifdef __SSE2__
  const __m128i va = _mm_set1_epi16(static_cast<short>(wa)), vb = _mm_set1_epi16(static_cast<short>(wb));
  for (; i + 16 <= n; i += 16) StoreBytes16(out + i, WeighBytesTabled(LoadBytes16(first + i), LoadBytes16(second + i), va, vb));
#endif
  for (; i < n; ++i) out[i] = static_cast<uint8_t>(((first[i] * wa) >> 8) + ((second[i] * wb) >> 8));
}

void BlendRow24(uint8_t *out, const uint8_t *first, const uint8_t *second, size_t pixels, int32_t level) {
  level = ClampLevel(level);
  if (RowBlendUsesMmx()) WeightBytes(out, first, second, pixels * 3, level + 1, 256 - level);
  else TabledBytes(out, first, second, pixels * 3, level);
}

// Palette rows are expanded to 24-bit pieces of this many pixels on the stack.
static const size_t kPalPiece = 256;

void BlendRowPal(uint8_t *out, const uint8_t *first, const uint8_t *indices, const uint8_t *palette,
                 size_t pixels, int32_t level) {
  level = ClampLevel(level);
  uint8_t colours[3 * kPalPiece];
  for (size_t p = 0; p < pixels; p += kPalPiece) {
    const size_t n = pixels - p < kPalPiece ? pixels - p : kPalPiece;
    PaletteRow24(colours, indices + p, palette, n);
    TabledBytes(out + 3 * p, first + 3 * p, colours, 3 * n, level);
  }
}

// Weight of the destination for a = m + L + 1: 256 keeps it, 1 takes the source.
static inline int MaskWeight(int a) { return a >= 255 ? 256 : a <= 2 ? 1 : a; }

// The masked mix of a row: d' = (d * w + s * (257 - w)) >> 8 with w = MaskWeight(m + k).
// The source advances sourceStep bytes per pixel: 3 for a row, 0 for a block of 16
// equal pixels used again for every block (a solid colour). Masks come in long runs
// (opaque bodies, transparent surroundings): blocks of 16 pixels that all keep the
// destination are stepped over, blocks that all take the source are copied, blocks
// of one mask value mix with one weight.
static void MaskMixRow(uint8_t *dst, const uint8_t *src, int sourceStep, size_t pixels, const uint8_t *mask, int k) {
  size_t p = 0;
#ifdef __SSE2__
  const int keepFrom = 255 - k, copyUpTo = 2 - k;  // a >= 255, a <= 2
  const __m128i vKeep = _mm_set1_epi8(static_cast<char>(keepFrom > 255 ? 255 : keepFrom < 0 ? 0 : keepFrom));
  const __m128i vCopy = _mm_set1_epi8(static_cast<char>(copyUpTo > 255 ? 255 : copyUpTo < 0 ? 0 : copyUpTo));
  const int canKeep = keepFrom <= 255, canCopy = copyUpTo >= 0;
  const __m128i vk = _mm_set1_epi16(static_cast<short>(k)), z = _mm_setzero_si128();
  for (; p + 16 <= pixels; p += 16) {
    const __m128i m = LoadBytes16(mask + p);
    if (canKeep && BytesAtLeast(m, vKeep) == 0xFFFF) continue;
    uint8_t *d = dst + 3 * p;
    const uint8_t *s = src + sourceStep * p;
    if (canCopy && BytesAtMost(m, vCopy) == 0xFFFF) {
      CopyPixels16(d, s);
    } else if (BytesUniform(m)) {
      const int w = MaskWeight(mask[p] + k);
      MixPixels16Uniform(d, s, _mm_set1_epi16(static_cast<short>(w)));
    } else {
      MixPixels16(d, s, MaskWeights(_mm_unpacklo_epi8(m, z), vk), MaskWeights(_mm_unpackhi_epi8(m, z), vk));
    }
  }
#endif
  for (; p < pixels; ++p) {
    const int w = MaskWeight(mask[p] + k);
    if (w == 256) continue;
    uint8_t *d = dst + 3 * p;
    const uint8_t *s = src + sourceStep * p;
    for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((d[c] * w + s[c] * (257 - w)) >> 8);
  }
}

void MaskBlendRow24(uint8_t *dst, const uint8_t *src, size_t pixels, const uint8_t *mask, int32_t level) {
  if (level >= 255) return;
  if (level < -256) level = -256;
  MaskMixRow(dst, src, 3, pixels, mask, level + 1);
}

void MaskBlendRowPal(uint8_t *dst, const uint8_t *indices, const uint8_t *palette, size_t pixels,
                     const uint8_t *mask, int32_t level) {
  if (level >= 255) return;
  if (level < -256) level = -256;
  uint8_t colours[3 * kPalPiece];
  for (size_t p = 0; p < pixels; p += kPalPiece) {
    const size_t n = pixels - p < kPalPiece ? pixels - p : kPalPiece;
    PaletteRow24(colours, indices + p, palette, n);
    MaskMixRow(dst + 3 * p, colours, 3, n, mask + p, level + 1);
  }
}

// m >= 254 keeps, m <= 1 gives the colour, else a = m + 1: the masked mix at level 0
// with the colour as the source.
void MaskFillRow24(uint8_t *dst, const uint8_t *mask, size_t pixels, int32_t colour) {
  uint8_t block[48];
  for (int p = 0; p < 16; ++p) {
    block[3 * p] = static_cast<uint8_t>((colour >> 16) & 255);
    block[3 * p + 1] = static_cast<uint8_t>((colour >> 8) & 255);
    block[3 * p + 2] = static_cast<uint8_t>(colour & 255);
  }
  MaskMixRow(dst, block, 0, pixels, mask, 1);
}

#ifdef __SSE2__
// Replaces every whole 16-byte block of dst by op(dst block, src block); returns the
// bytes done, the scalar tail follows in the caller.
template <class Op>
static inline size_t ByBlocks(uint8_t *dst, const uint8_t *src, size_t count, Op op) {
  size_t i = 0;
  for (; i + 32 <= count; i += 32) {  // two blocks per step: half the loop overhead
    __m128i a = op(LoadBytes16(dst + i), LoadBytes16(src + i));
    __m128i b = op(LoadBytes16(dst + i + 16), LoadBytes16(src + i + 16));
    StoreBytes16(dst + i, a);
    StoreBytes16(dst + i + 16, b);
  }
  for (; i + 16 <= count; i += 16) StoreBytes16(dst + i, op(LoadBytes16(dst + i), LoadBytes16(src + i)));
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
  const __m128i vw = _mm_set1_epi16(static_cast<short>(w));
  i = ByBlocks(dst, src, count, [vw](__m128i d, __m128i s) { return _mm_adds_epu8(d, ScaleBytes(s, vw)); });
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
  // (d * keep + max(d, s) * mix) >> 8 with keep + mix = 256 is d + ((q * mix) >> 8),
  // q = max(d, s) - d being the saturated difference s - d.
  const int keep = level > 256 ? 256 : level, mix = 256 - keep;
#ifdef __SSE2__
  const __m128i vm = _mm_set1_epi16(static_cast<short>(mix));
  i = ByBlocks(dst, src, count, [vm](__m128i d, __m128i s) { return _mm_add_epi8(d, ScaleBytes(_mm_subs_epu8(s, d), vm)); });
#endif
  for (; i < count; ++i) {
    int d = dst[i], m = src[i] > d ? src[i] : d;
    dst[i] = static_cast<uint8_t>((d * keep + m * mix) >> 8);
  }
}

// With p = (d * (s + 1)) >> 8 <= d and b + rest = 256, (b * d + rest * p) >> 8 is
// d - ceil(rest * (d - p) / 256): two products per byte instead of three.
void MultiplyRow(uint8_t *dst, const uint8_t *src, size_t count, int32_t level) {
  const int b = level < 0 ? 1 : level > 255 ? 256 : level + 1, rest = 256 - b;
  size_t i = 0;
#ifdef __SSE2__
  const __m128i vr = _mm_set1_epi16(static_cast<short>(rest)), low = _mm_set1_epi16(0x00FF);
  const __m128i one = _mm_set1_epi16(1), round = _mm_set1_epi16(255);
  i = ByBlocks(dst, src, count, [vr, low, one, round](__m128i d, __m128i s) {
    __m128i de = _mm_and_si128(d, low), dodd = _mm_srli_epi16(d, 8);
    __m128i pe = _mm_srli_epi16(_mm_mullo_epi16(de, _mm_add_epi16(_mm_and_si128(s, low), one)), 8);
    __m128i po = _mm_srli_epi16(_mm_mullo_epi16(dodd, _mm_add_epi16(_mm_srli_epi16(s, 8), one)), 8);
    __m128i te = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(de, pe), vr), round), 8);
    __m128i to = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(dodd, po), vr), round), 8);
    return _mm_sub_epi8(d, _mm_or_si128(te, _mm_slli_epi16(to, 8)));
  });
#endif
  for (; i < count; ++i) {
    int d = dst[i], p = (d * (src[i] + 1)) >> 8;
    dst[i] = static_cast<uint8_t>((b * d + rest * p) >> 8);
  }
}

void MulRow8(uint8_t *dst, const uint8_t *src, size_t count) {
  size_t i = 0;
#ifdef __SSE2__
  const __m128i low = _mm_set1_epi16(0x00FF), one = _mm_set1_epi16(1);
  for (; i + 16 <= count; i += 16) {
    __m128i d = LoadBytes16(dst + i), s = LoadBytes16(src + i);
    __m128i even = _mm_mullo_epi16(_mm_and_si128(d, low), _mm_add_epi16(_mm_and_si128(s, low), one));
    __m128i odd = _mm_mullo_epi16(_mm_srli_epi16(d, 8), _mm_add_epi16(_mm_srli_epi16(s, 8), one));
    StoreBytes16(dst + i, _mm_or_si128(_mm_srli_epi16(even, 8), _mm_andnot_si128(low, odd)));
  }
#endif
  for (; i < count; ++i) dst[i] = static_cast<uint8_t>((dst[i] * (src[i] + 1)) >> 8);
}

void RevMulRow8(uint8_t *dst, const uint8_t *src, size_t count) {
  size_t i = 0;
#ifdef __SSE2__
  // 255 - x is x ^ 255 for bytes; 256 - s is at most 256, so every product fits 16 bits.
  const __m128i low = _mm_set1_epi16(0x00FF), all = _mm_set1_epi8(-1), top = _mm_set1_epi16(256);
  for (; i + 16 <= count; i += 16) {
    __m128i d = _mm_xor_si128(LoadBytes16(dst + i), all), s = LoadBytes16(src + i);
    __m128i even = _mm_mullo_epi16(_mm_and_si128(d, low), _mm_sub_epi16(top, _mm_and_si128(s, low)));
    __m128i odd = _mm_mullo_epi16(_mm_srli_epi16(d, 8), _mm_sub_epi16(top, _mm_srli_epi16(s, 8)));
    StoreBytes16(dst + i, _mm_xor_si128(_mm_or_si128(_mm_srli_epi16(even, 8), _mm_andnot_si128(low, odd)), all));
  }
#endif
  for (; i < count; ++i) dst[i] = static_cast<uint8_t>(255 - (((255 - dst[i]) * (256 - src[i])) >> 8));
}

// Four bytes per palette entry are moved at once; the fourth lands on the next pixel's
// first byte, which that pixel then overwrites, and the last pixel moves three.
void PaletteRow24(uint8_t *dst, const uint8_t *indices, const uint8_t *palette, size_t pixels) {
  if (pixels == 0) return;
  for (size_t p = 0; p + 1 < pixels; ++p) memcpy(dst + 3 * p, palette + 4 * indices[p], 4);
  memcpy(dst + 3 * (pixels - 1), palette + 4 * indices[pixels - 1], 3);
}
