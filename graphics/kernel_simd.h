// SSE2 building blocks of the row kernels: exact byte mixes in 16-bit lanes, per-pixel
// weights spread over the three channels of a pixel, and mask classification.
// Every form equals its integer formula exactly because each intermediate value lies
// in 0..65535 and 16-bit lane arithmetic is exact modulo 2^16.
#pragma once
#ifdef __SSE2__
#include <emmintrin.h>
#include <stdint.h>

static inline __m128i LoadBytes16(const uint8_t *p) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p)); }
static inline void StoreBytes16(uint8_t *p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i *>(p), v); }

// (d * w + s * (257 - w)) >> 8 for 16 bytes, w in 1..256 given per 16-bit lane for the
// low eight bytes (wl) and the high eight (wh). The sum is 257 * s + (d - s) * w, which
// needs one multiplication; unpacking s with itself gives 257 * s.
static inline __m128i MixBytes(__m128i d, __m128i s, __m128i wl, __m128i wh) {
  const __m128i z = _mm_setzero_si128();
  __m128i lo = _mm_add_epi16(_mm_unpacklo_epi8(s, s),
                             _mm_mullo_epi16(_mm_sub_epi16(_mm_unpacklo_epi8(d, z), _mm_unpacklo_epi8(s, z)), wl));
  __m128i hi = _mm_add_epi16(_mm_unpackhi_epi8(s, s),
                             _mm_mullo_epi16(_mm_sub_epi16(_mm_unpackhi_epi8(d, z), _mm_unpackhi_epi8(s, z)), wh));
  return _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
}

// Multiplications are the scarce step (one 16-bit multiply unit's worth per byte is
// all the kernels can afford), so every form below uses one product per byte where
// the formula allows it. The high half of (v << 8) * w is (v * w) >> 8: the even bytes
// are moved up, the odd ones are there already.

// (v * w) >> 8 for 16 bytes, w in 0..256.
static inline __m128i ScaleBytes(__m128i v, __m128i w) {
  const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF00));
  __m128i even = _mm_mulhi_epu16(_mm_slli_epi16(v, 8), w);
  __m128i odd = _mm_mulhi_epu16(_mm_and_si128(v, high), w);
  return _mm_or_si128(even, _mm_slli_epi16(odd, 8));
}

// The table form of the cross-fade, ((a * wa) >> 8) + ((b * wb) >> 8), for 16 bytes.
static inline __m128i WeighBytesTabled(__m128i a, __m128i b, __m128i wa, __m128i wb) {
  return _mm_add_epi8(ScaleBytes(a, wa), ScaleBytes(b, wb));  // each term <= the formula <= 255
}

// The weight of a masked pixel from a = mask + k in 16-bit lanes: 256 (keep the
// destination) for a >= 255, 1 (take the source) for a <= 2, else a.
static inline __m128i MaskWeights(__m128i mask16, __m128i k) {
  const __m128i two = _mm_set1_epi16(2), top = _mm_set1_epi16(255);
  __m128i a = _mm_min_epi16(_mm_max_epi16(_mm_add_epi16(mask16, k), two), top);
  return _mm_add_epi16(_mm_sub_epi16(a, _mm_cmpeq_epi16(a, top)), _mm_cmpeq_epi16(a, two));
}

// Eight 16-bit pixel weights spread over the 24 channel bytes of those pixels, as the
// weights of three 8-byte halves: out[0] channels 0-7 (pixels 0,0,0,1,1,1,2,2),
// out[1] channels 8-15 (2,3,3,3,4,4,4,5), out[2] channels 16-23 (5,5,6,6,6,7,7,7).
static inline void SpreadPixelWeights(__m128i w, __m128i out[3]) {
  __m128i t = _mm_shuffle_epi32(w, _MM_SHUFFLE(1, 0, 1, 0));
  out[0] = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, _MM_SHUFFLE(1, 0, 0, 0)), _MM_SHUFFLE(2, 2, 1, 1));
  t = _mm_shuffle_epi32(w, _MM_SHUFFLE(3, 2, 2, 1));
  out[1] = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, _MM_SHUFFLE(1, 1, 1, 0)), _MM_SHUFFLE(1, 0, 0, 0));
  t = _mm_shuffle_epi32(w, _MM_SHUFFLE(3, 3, 3, 2));
  out[2] = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, _MM_SHUFFLE(2, 2, 1, 1)), _MM_SHUFFLE(1, 1, 1, 0));
}

// 16 pixels (48 bytes) of d mixed with s by per-pixel weights: pixels 0-7 by wlo,
// pixels 8-15 by whi (16-bit lanes, 1..256 each).
static inline void MixPixels16(uint8_t *d, const uint8_t *s, __m128i wlo, __m128i whi) {
  __m128i w[6];
  SpreadPixelWeights(wlo, w);
  SpreadPixelWeights(whi, w + 3);
  StoreBytes16(d, MixBytes(LoadBytes16(d), LoadBytes16(s), w[0], w[1]));
  StoreBytes16(d + 16, MixBytes(LoadBytes16(d + 16), LoadBytes16(s + 16), w[2], w[3]));
  StoreBytes16(d + 32, MixBytes(LoadBytes16(d + 32), LoadBytes16(s + 32), w[4], w[5]));
}

// The same with one weight for all 16 pixels.
static inline void MixPixels16Uniform(uint8_t *d, const uint8_t *s, __m128i w) {
  StoreBytes16(d, MixBytes(LoadBytes16(d), LoadBytes16(s), w, w));
  StoreBytes16(d + 16, MixBytes(LoadBytes16(d + 16), LoadBytes16(s + 16), w, w));
  StoreBytes16(d + 32, MixBytes(LoadBytes16(d + 32), LoadBytes16(s + 32), w, w));
}

static inline void CopyPixels16(uint8_t *d, const uint8_t *s) {
  __m128i a = LoadBytes16(s), b = LoadBytes16(s + 16), c = LoadBytes16(s + 32);
  StoreBytes16(d, a);
  StoreBytes16(d + 16, b);
  StoreBytes16(d + 32, c);
}

// One bit per byte lane: bytes >= floor (unsigned) and bytes <= ceiling.
static inline int BytesAtLeast(__m128i v, __m128i floor) { return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, floor), v)); }
static inline int BytesAtMost(__m128i v, __m128i ceiling) { return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, ceiling), v)); }
// Whether all 16 bytes are equal.
static inline int BytesUniform(__m128i v) {
  __m128i first = _mm_shuffle_epi32(_mm_shufflelo_epi16(_mm_unpacklo_epi8(v, v), 0), 0);
  return _mm_movemask_epi8(_mm_cmpeq_epi8(v, first)) == 0xFFFF;
}
#endif
