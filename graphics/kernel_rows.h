// Row kernels of the pixel operations: exact integer formulas over one row of bytes
// or pixels, shared by fills, copies, cross-fades, alpha and blend-mode draws, sprites
// and the scaler. No OS calls; levels are transparencies (0 full effect .. 255 none).
#pragma once
#include <stddef.h>
#include <stdint.h>

// The cross-fade rows take their MMX form when the processor has MMX. Tests force a
// form: -1 asks the processor (the default), 0 the plain form, 1 the MMX form.
void SetRowBlendMmxOverride(int mode);
int RowBlendUsesMmx();

// Cross-fade: out = (first * (L + 1) + second * (256 - L)) >> 8, L clamped to 0..255.
// out may be first; second must not partly overlap out. The plain BlendRow24 and
// BlendRowPal go through two 256-entry tables and may come out one below the formula.
void BlendRow8(uint8_t *out, const uint8_t *first, const uint8_t *second, size_t count, int32_t level);
void BlendRow24(uint8_t *out, const uint8_t *first, const uint8_t *second, size_t pixels, int32_t level);
void BlendRowPal(uint8_t *out, const uint8_t *first, const uint8_t *indices, const uint8_t *palette,
                 size_t pixels, int32_t level);

// Through an 8-bit mask m (0 opaque .. 255 transparent), a = m + L + 1: a >= 255 keeps
// the pixel, a <= 2 takes the source, else d' = (d * a + s * (257 - a)) >> 8.
void MaskBlendRow24(uint8_t *dst, const uint8_t *src, size_t pixels, const uint8_t *mask, int32_t level);
void MaskBlendRowPal(uint8_t *dst, const uint8_t *indices, const uint8_t *palette, size_t pixels,
                     const uint8_t *mask, int32_t level);
// Solid colour (0x00BBGGRR) through a mask: m >= 254 keeps, m <= 1 the colour, else a = m + 1.
void MaskFillRow24(uint8_t *dst, const uint8_t *mask, size_t pixels, int32_t colour);

// Blend modes over bytes (24-bit rows as 3 * pixels bytes).
void AddRow(uint8_t *dst, const uint8_t *src, size_t count, int32_t level);
void LightenRow(uint8_t *dst, const uint8_t *src, size_t count, int32_t level);
void MultiplyRow(uint8_t *dst, const uint8_t *src, size_t count, int32_t level);

// 8-bit byte rules: d' = (d * (s + 1)) >> 8 (masks multiplied, alpha pages combined)
// and d' = 255 - (((255 - d) * (256 - s)) >> 8).
void MulRow8(uint8_t *dst, const uint8_t *src, size_t count);
void RevMulRow8(uint8_t *dst, const uint8_t *src, size_t count);
// 8-bit source indices through a palette (blue, green, red, 0 entries) to 24-bit.
void PaletteRow24(uint8_t *dst, const uint8_t *indices, const uint8_t *palette, size_t pixels);
