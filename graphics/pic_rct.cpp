// The ".rct" and ".rc8" readers: header cache, base name and page creation.
#include <string.h>

#include "core/util/byte_cursor.h"
#include "core/util/sjis.h"
#include "graphics/pic_file.h"
#include "graphics/pic_names.h"
#include "graphics/pic_page.h"
#include "graphics/picture_formats.h"
#include "graphics/rct_decode.h"

// Loads .rct and .rc8 files into pages and answers size queries from the header of one remembered
// file. Full loads and RctProbeHeader fill the same header, so asking for the height after the
// width, or after a load, reads nothing again. The base name follows loads only: each load clears
// it first.
static char g_headerPath[PIC_NAME_SIZE];  // empty: nothing cached
static uint8_t g_header[RC8_HEADER_SIZE];
static char g_baseName[RCT_NAME_MAX];

static void CacheHeader(const char *file, const uint8_t *data, size_t size) {
  SjisCopy(g_headerPath, sizeof g_headerPath, file);
  // Cleared first so that a file shorter than the header leaves zeros, not bytes of the previous
  // file.
  memset(g_header, 0, sizeof g_header);
  memcpy(g_header, data, size < sizeof g_header ? size : sizeof g_header);
}

// Reads and decodes one file; the header cache follows every file with a picture magic.
static PageRecord *LoadEngineFile(const char *file, int rc8) {
  g_baseName[0] = 0;
  PicBytes bytes;
  if (ReadPictureBytes(file, &bytes) != 0) return nullptr;
  int form = RctFormOf(bytes.data, bytes.size);
  // Done before the decode, so size queries can still be answered when the pixels turn out to be
  // damaged.
  if (form != RCT_FORM_NONE) CacheHeader(file, bytes.data, bytes.size);
  PicImage image;
  char base[RCT_NAME_MAX];
  int result = rc8 ? Rc8Decode(bytes.data, bytes.size, &image, &kPageRowSink)
                   : RctDecode(bytes.data, bytes.size, &image, base, &kPageRowSink);
  FreePicBytes(&bytes);
  if (result == RCT_FAILED) return nullptr;
  // An .rc8 load keeps the empty name set at the start.
  if (!rc8) memcpy(g_baseName, base, sizeof g_baseName);
  return TakePicImagePage(&image);
}

PageRecord *LoadRctFile(const char *file) { return LoadEngineFile(file, 0); }
PageRecord *LoadRc8File(const char *file) { return LoadEngineFile(file, 1); }

void RctProbeHeader(const char *file) {
  // The match is exact: the same path in another letter case is read again.
  if (g_headerPath[0] && strcmp(g_headerPath, file) == 0) return;
  SjisCopy(g_headerPath, sizeof g_headerPath, file);
  size_t got = ReadPictureHead(file, g_header, sizeof g_header);
  if (RctFormOf(g_header, got) == RCT_FORM_NONE) {
    // A file without a picture magic is not remembered; HeaderField then answers 0 and the next
    // query reads the file again.
    g_headerPath[0] = 0;
    memset(g_header, 0, sizeof g_header);
  }
}

static int32_t HeaderField(const char *file, size_t offset) {
  RctProbeHeader(file);
  return g_headerPath[0] ? int32_t(LoadU32(g_header + offset)) : 0;
}

int32_t RctWidth(const char *file) { return HeaderField(file, 8); }
int32_t RctHeight(const char *file) { return HeaderField(file, 12); }
const char *RctGetBaseName() { return g_baseName; }
void RctSetKey(const char *) {}

void ForgetEngineHeader() {
  g_headerPath[0] = 0;
  g_baseName[0] = 0;
}
