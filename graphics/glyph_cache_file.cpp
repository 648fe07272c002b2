// Reading, checking and writing glyph cache files, and the glyph store they hold.
#include "graphics/glyph_cache_file.h"

#include <stdlib.h>
#include <string.h>

#include "core/platform/file_io.h"
#include "core/platform/memalloc.h"
#include "core/util/sjis.h"
#include "graphics/glyph_file_io.h"

// Reads, checks and writes glyph cache files, and adds glyphs to the header and data buffer they
// are loaded into. Both loaders fetch the header first and then share one path, which checks it
// and its entries before reading any data; a failure leaves an empty cache for the requested face
// and sizes. New glyphs are appended at the used mark, and the buffer may move when it grows, so
// pointers into it must not be kept across a store.
uint32_t GlyphCode(const char *p, int32_t *bytes) {
  const uint8_t *u = reinterpret_cast<const uint8_t *>(p);
  // A lead byte right before the terminator counts as one byte, so stepping by the length does not
  // jump over the end.
  if (IsSjisLead(u[0]) && u[1]) {
    *bytes = 2;
    // The bytes 0x82 0xA0 give code 0xA082.
    return u[0] | (uint32_t(u[1]) << 8);
  }
  *bytes = 1;
  return u[0];
}

static int FaceNamesFile(const char *face) {
  const size_t n = strlen(face);
  if (n == 0 || n >= GLYPH_FACE_BYTES) return 0;
  for (const char *p = face; *p; p += SjisCharLen(p)) {
    const unsigned char c = static_cast<unsigned char>(*p);
    // The second byte of a two-byte character can equal the backslash code 0x5C, so these
    // characters skip the test below.
    if (SjisCharLen(p) == 2) continue;
    if (c < 0x20 || c == 0x7F || strchr("\\/:*?\"<>|", c)) return 0;
  }
  return 1;
}

int GlyphCacheFileName(const char *face, int32_t cellWidth, int32_t cellHeight, int smart, char *out, size_t size) {
  if (size) out[0] = 0;
  if (!FaceNamesFile(face)) return -1;
  // Sizes are padded to three digits but not cut: 40 x 80 gives 040x080, while 1020 keeps its four
  // digits.
  const int n = snprintf(out, size, smart ? "fca_%s_%03dx%03d.fcd" : "fc_%s_%03dx%03d.fcd", face, cellWidth, cellHeight);
  if (n < 0 || static_cast<size_t>(n) >= size) {
    if (size) out[0] = 0;
    return -1;
  }
  return 0;
}

void ResetGlyphCacheHeader(GlyphCacheHeader *header, const char *face, int32_t cellWidth, int32_t cellHeight) {
  // Zeroed tables are what mark every code as not cached.
  memset(header, 0, sizeof *header);
  SjisCopy(header->face, sizeof header->face, face);
  header->cellWidth = cellWidth;
  header->cellHeight = cellHeight;
  header->capacity = GLYPH_DATA_STEP;
  header->used = GLYPH_DATA_RESERVED;
}

int CheckGlyphCacheHeader(const GlyphCacheHeader &header, const char *face, int32_t cellWidth, int32_t cellHeight,
                          int64_t fileSize) {
  // Has to precede strcmp, since a face read from a file may lack its terminator.
  if (memchr(header.face, 0, sizeof header.face) == nullptr) return -1;
  if (strcmp(header.face, face) != 0 || header.cellWidth != cellWidth || header.cellHeight != cellHeight) return -1;
  // The used size may not exceed what follows the header: a file of 328,060 bytes allows at most
  // 100.
  if (header.used < GLYPH_DATA_RESERVED || header.used > fileSize - GLYPH_HEADER_BYTES) return -1;
  // LoadCache adds one step to the used size, and this keeps that sum within int32.
  if (header.used > INT32_MAX - GLYPH_DATA_STEP) return -1;
  return 0;
}

int CheckGlyphCacheEntries(const GlyphCacheHeader &header) {
  const int64_t rows = header.cellHeight / 4;
  for (int code = 0; code < GLYPH_CODES; ++code) {
    const int64_t offset = header.offset[code];
    const int64_t advance = header.advance[code];
    if (offset == 0 && advance == 0) continue;
    // Computed in 64 bits so that a large offset cannot wrap past the check. An advance of 10 with
    // 20 rows at offset 4 needs a used size of at least 204.
    if (offset < GLYPH_DATA_RESERVED || offset + advance * rows > header.used) return -1;
  }
  return 0;
}

// The request's empty cache: 0x80000 bytes of data, 4 of them used.
static int EmptyCache(const char *face, int32_t cellWidth, int32_t cellHeight, GlyphCacheHeader *header, uint8_t **data) {
  ResetGlyphCacheHeader(header, face, cellWidth, cellHeight);
  *data = static_cast<uint8_t *>(MemAlloc(GLYPH_DATA_STEP));
  if (*data) memset(*data, 0, GLYPH_DATA_RESERVED);
  // Returns -1 even though the cache can be used; whether memory was found shows only in *data.
  return -1;
}

// The header has been read over *header; reads the data with read(dst, n) -> bytes.
template <class ReadFn>
static int LoadCache(int64_t fileSize, const char *face, int32_t cellWidth, int32_t cellHeight, GlyphCacheHeader *header,
                     uint8_t **data, ReadFn read) {
  *data = nullptr;
  if (CheckGlyphCacheHeader(*header, face, cellWidth, cellHeight, fileSize) != 0 || CheckGlyphCacheEntries(*header) != 0)
    return EmptyCache(face, cellWidth, cellHeight, header, data);
  // The capacity from the file described another buffer, so it is replaced by the size allocated
  // here, with one step of room for new glyphs.
  header->capacity = header->used + GLYPH_DATA_STEP;
  header->dataPointer = 0;
  *data = static_cast<uint8_t *>(MemAlloc(static_cast<size_t>(header->capacity)));
  if (!*data || read(*data, static_cast<size_t>(header->used)) != static_cast<size_t>(header->used)) {
    // After a short read the tables describe glyphs that never arrived, so the header is reset
    // along with the data.
    free(*data);
    return EmptyCache(face, cellWidth, cellHeight, header, data);
  }
  return 0;
}

int LoadGlyphCacheImage(const uint8_t *bytes, size_t size, const char *face, int32_t cellWidth, int32_t cellHeight,
                        GlyphCacheHeader *header, uint8_t **data) {
  if (size < GLYPH_HEADER_BYTES) return EmptyCache(face, cellWidth, cellHeight, header, data);
  memcpy(header, bytes, GLYPH_HEADER_BYTES);
  return LoadCache(static_cast<int64_t>(size), face, cellWidth, cellHeight, header, data, [&](uint8_t *dst, size_t n) {
    // n is the used size, which CheckGlyphCacheHeader has limited to the bytes after the header.
    memcpy(dst, bytes + GLYPH_HEADER_BYTES, n);
    return n;
  });
}

int LoadGlyphCacheStream(DataStream *stream, const char *face, int32_t cellWidth, int32_t cellHeight,
                         GlyphCacheHeader *header, uint8_t **data) {
  if (!stream || DataStreamRead(stream, header, GLYPH_HEADER_BYTES) != GLYPH_HEADER_BYTES)
    return EmptyCache(face, cellWidth, cellHeight, header, data);
  return LoadCache(DataStreamSize(stream), face, cellWidth, cellHeight, header, data,
                   [&](uint8_t *dst, size_t n) { return DataStreamRead(stream, dst, n); });
}

int WriteGlyphCacheStream(FILE *stream, const GlyphCacheHeader &header, const uint8_t *data) {
  // The caller's header is const, so the pointer field is cleared in a copy; at 327,960 bytes that
  // copy is large for a stack.
  GlyphCacheHeader *copy = static_cast<GlyphCacheHeader *>(malloc(sizeof header));
  if (!copy) return -1;
  memcpy(copy, &header, sizeof header);
  copy->dataPointer = 0;
  const int ok = fwrite(copy, 1, sizeof header, stream) == sizeof header &&
                 fwrite(data, 1, static_cast<size_t>(header.used), stream) == static_cast<size_t>(header.used);
  free(copy);
  return ok ? 0 : -1;
}

int WriteGlyphCacheFile(const char *path, const GlyphCacheHeader &header, const uint8_t *data) {
  if (!data || header.used < GLYPH_DATA_RESERVED) return -1;
  // The 8 extra bytes leave room for the ".tmp" suffix on a path of full length.
  char temp[GLYPH_PATH_BYTES + 8];
  if (snprintf(temp, sizeof temp, "%s.tmp", path) >= static_cast<int>(sizeof temp)) return -1;
  FILE *f = FileOpen(temp, "wb");
  if (!f) return -1;
  int result = WriteGlyphCacheStream(f, header, data);
  // Buffered bytes may reach the disk only on closing, so a write error can first show here and
  // must stop the replacement.
  if (fclose(f) != 0) result = -1;
  if (result != 0) {
    FileRemove(temp);
    return -1;
  }
  return ReplaceGlyphFile(temp, path);
}

int StoreGlyph(GlyphCacheHeader *header, uint8_t **data, uint32_t code, int32_t advance, const uint8_t *rows,
               int32_t stride) {
  if (!*data || code >= GLYPH_CODES || advance <= 0 || advance > 255) return -1;
  const int32_t height = header->cellHeight / 4;
  if (height <= 0) return -1;
  // Room for the glyph with the margin the format has always kept (advance x cell height).
  while (int64_t(advance) * header->cellHeight + header->used + 16 >= header->capacity) {
    // Checked before growing, so that the capacity stays within int32.
    if (header->capacity > INT32_MAX - GLYPH_DATA_STEP) return -2;
    // *data is replaced only on success; on failure it keeps its old pointer and no entry for the
    // new glyph is made.
    uint8_t *grown = static_cast<uint8_t *>(MemRealloc(*data, static_cast<size_t>(header->capacity) + GLYPH_DATA_STEP));
    if (!grown) return -2;
    *data = grown;
    header->capacity += GLYPH_DATA_STEP;
  }
  // Storing a code again points its entry at the new rows, and the earlier rows stay in the data
  // without an entry.
  header->advance[code] = static_cast<uint8_t>(advance);
  header->offset[code] = header->used;
  uint8_t *out = *data + header->used;
  for (int32_t r = 0; r < height; ++r) memcpy(out + r * advance, rows + static_cast<int64_t>(r) * stride, advance);
  // Advances by the bytes written, not by the margin: an advance of 10 at cell height 80 adds 200,
  // though the loop asked for room for 816.
  header->used += advance * height;
  return 0;
}
