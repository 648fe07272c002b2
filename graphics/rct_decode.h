// Decoders of the engine's own picture formats, from the file's bytes:
//   ".rct"  24-bit: magic "六丁TC00" plain, "六丁TC01" differential (names a base
//           picture), "六丁TS00"/"六丁TS01" scrambled; u32 width, height, data size;
//           differential forms: u16 length L and the base name (L bytes, zero-ended);
//           then the compressed pixels.
//   ".rc8"  8-bit: magic "六丁8_00", u32 width, height, data size, 256 palette
//           entries of blue, green, red, then the compressed indices.
// Both use a byte-oriented LZ code whose back references point at a fixed set of
// neighbouring pixels (left in the row or a few rows up).
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "graphics/pic_image.h"

enum { RCT_HEADER_SIZE = 20, RC8_HEADER_SIZE = 788, RCT_NAME_MAX = 260 };

// The form a header's magic names.
enum RctForm {
  RCT_FORM_NONE = 0,
  RCT_FORM_PLAIN,            // "六丁TC00"
  RCT_FORM_DIFF,             // "六丁TC01"
  RCT_FORM_SCRAMBLED,        // "六丁TS00"
  RCT_FORM_SCRAMBLED_DIFF,   // "六丁TS01"
  RCT_FORM_RC8               // "六丁8_00"
};
int RctFormOf(const uint8_t *header, size_t size);

// Decode results.
enum { RCT_DECODED = 0, RCT_UNDECODED = 1, RCT_FAILED = -1 };

// A ".rct" file: RCT_DECODED with the picture in out; RCT_UNDECODED for the
// scrambled forms, whose descrambling this engine does not carry: out is a cleared
// picture of the header's size; RCT_FAILED (wrong magic, bad size, short or corrupt
// data) with out empty. baseName (RCT_NAME_MAX bytes) is emptied first and then
// holds the differential base picture's plain file name (folder parts dropped).
int RctDecode(const uint8_t *data, size_t size, PicImage *out, char *baseName, const PicRowSink *sink = nullptr);
// A ".rc8" file: RCT_DECODED or RCT_FAILED.
int Rc8Decode(const uint8_t *data, size_t size, PicImage *out, const PicRowSink *sink = nullptr);

// 1 when the name with "." appended contains "_." after its first character,
// stepping over double-byte characters: the alpha-companion naming convention.
int IsMaskName(const char *name);
// 1 when a bare name (no extension) ends in that "_": base gets the name without it.
int MaskBaseName(const char *bareName, char *base, size_t size);
