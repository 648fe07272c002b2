// The arithmetic shared by the operators and the compound stores, free of undefined
// behaviour: signed results wrap through unsigned arithmetic, the division rules of the
// compiled-code format (÷ 0 gives L × 10000, remainder by 0 gives 0) and the two
// INT_MIN cases are spelled out, and shift counts are taken modulo 32.
#pragma once
#include <limits.h>
#include <stdint.h>

inline int32_t IntMul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }
inline int32_t IntAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t IntSub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
inline int32_t IntDiv(int32_t a, int32_t b) {
  if (b == 0) return IntMul(a, 10000);
  if (a == INT_MIN && b == -1) return INT_MIN;
  return a / b;
}
inline int32_t IntMod(int32_t a, int32_t b) { return (b == 0 || b == -1) ? 0 : a % b; }
inline int32_t IntShl(int32_t a, int32_t b) { return int32_t(uint32_t(a) << (uint32_t(b) & 31)); }
inline int32_t IntShr(int32_t a, int32_t b) {  // arithmetic: the sign is kept
  uint32_t s = uint32_t(b) & 31;
  return a >= 0 ? int32_t(uint32_t(a) >> s) : int32_t(~(~uint32_t(a) >> s));
}
inline int32_t IntAnd(int32_t a, int32_t b) { return a & b; }
inline int32_t IntOr(int32_t a, int32_t b) { return a | b; }
inline int32_t IntXor(int32_t a, int32_t b) { return a ^ b; }
inline int32_t IntLogicalAnd(int32_t a, int32_t b) { return a != 0 && b != 0; }
inline int32_t IntLogicalOr(int32_t a, int32_t b) { return a != 0 || b != 0; }

inline float FloatMul(float a, float b) { return a * b; }
inline float FloatAdd(float a, float b) { return a + b; }
inline float FloatSub(float a, float b) { return a - b; }
// Division operators and variable stores divide by 0.00001 instead of 0.0; element
// stores multiply by 10000.0 instead.
inline float FloatDiv(float a, float b) { return a / (b == 0.0f ? 0.00001f : b); }
inline float FloatDivElement(float a, float b) { return b == 0.0f ? a * 10000.0f : a / b; }
