// Glyph cache files (".fcd"): reduced glyphs of one face and size, stored as the
// in-memory header followed by the glyph data. Little-endian:
//
//   offset   size     field
//   0        260      face name, NUL-terminated, zero-padded
//   260      4        cell width: glyph width x 4
//   264      4        cell height: glyph height x 4
//   268      65,536   advance table: u8 per character code, 0 = not cached
//   65,804   262,144  offset table: i32 per character code into the glyph data
//   327,948  4        capacity of the glyph data in memory (ignored when read)
//   327,952  4        used bytes of the glyph data (at least 4)
//   327,956  4        pointer to the glyph data in memory (written as 0)
//   327,960  used     glyph data: 4 reserved bytes, then each glyph as cell height / 4
//                     rows of (advance) mask bytes
//
// Character code: first byte, plus 256 x the second byte of a two-byte character.
// A file is outside input: it is used only when its face and cell sizes are the ones
// asked for, its used size lies within the file and every entry lies within the data.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "core/datafs/data_stream.h"

enum {
  GLYPH_FACE_BYTES = 260,
  GLYPH_CODES = 65536,
  GLYPH_HEADER_BYTES = 327960,
  GLYPH_DATA_RESERVED = 4,
  GLYPH_DATA_STEP = 0x80000,
  GLYPH_PATH_BYTES = 512,
};

struct GlyphCacheHeader {
  char face[GLYPH_FACE_BYTES];
  int32_t cellWidth;
  int32_t cellHeight;
  uint8_t advance[GLYPH_CODES];
  int32_t offset[GLYPH_CODES];
  int32_t capacity;
  int32_t used;
  int32_t dataPointer;  // always 0: the data lives beside the header, not behind a pointer
};
static_assert(sizeof(GlyphCacheHeader) == GLYPH_HEADER_BYTES, "the header is the file's head byte for byte");

// Character code of the character at p and its length in bytes.
uint32_t GlyphCode(const char *p, int32_t *bytes);

// The file name "fc_%s_%03dx%03d.fcd" ("fca_" with smart set) for a face and cell
// sizes; 0, or -1 for a face that cannot name a file (empty, longer than the header's
// field, holding \ / : * ? " < > | or control characters) or a name too long.
int GlyphCacheFileName(const char *face, int32_t cellWidth, int32_t cellHeight, int smart, char *out, size_t size);

// Sets up an empty cache for the face and cell sizes: cleared tables, used 4.
void ResetGlyphCacheHeader(GlyphCacheHeader *header, const char *face, int32_t cellWidth, int32_t cellHeight);

// Checks a header read from a file of fileSize bytes against the request; 0 when it
// may be used, -1 otherwise.
int CheckGlyphCacheHeader(const GlyphCacheHeader &header, const char *face, int32_t cellWidth, int32_t cellHeight,
                          int64_t fileSize);
// Checks every entry against the data's used size; 0 or -1.
int CheckGlyphCacheEntries(const GlyphCacheHeader &header);

// Loads a cache image (a whole file's bytes) into header and a newly allocated data
// buffer of used + 0x80000 bytes; 0, or -1 with the header reset to an empty cache of
// the request and a fresh 0x80000-byte buffer (null when memory ran out).
int LoadGlyphCacheImage(const uint8_t *bytes, size_t size, const char *face, int32_t cellWidth, int32_t cellHeight,
                        GlyphCacheHeader *header, uint8_t **data);
// The same from a data stream (null: no file).
int LoadGlyphCacheStream(DataStream *stream, const char *face, int32_t cellWidth, int32_t cellHeight,
                         GlyphCacheHeader *header, uint8_t **data);
// Writes the header (pointer field 0) and the used bytes of data; 0, or -1.
int WriteGlyphCacheStream(FILE *stream, const GlyphCacheHeader &header, const uint8_t *data);
// Writes the file at path through a temporary file beside it, which then replaces it,
// so a failed write never leaves a damaged cache behind; 0, or -1.
int WriteGlyphCacheFile(const char *path, const GlyphCacheHeader &header, const uint8_t *data);

// Stores a glyph of advance a and cell height / 4 rows (stride apart) as the entry of
// code, growing the data buffer in 0x80000-byte steps until it fits. 0; -1 when the
// glyph cannot be stored (advance 0 or above 255, no rows); -2 when the buffer could
// not grow.
int StoreGlyph(GlyphCacheHeader *header, uint8_t **data, uint32_t code, int32_t advance, const uint8_t *rows,
               int32_t stride);
