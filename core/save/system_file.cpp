// The system file: whole-file validation before the eternal table is replaced, the
// replacing write, and the seen table with its built-ins.
#include "core/save/system_file.h"

#include <stdlib.h>
#include <string.h>

#include "core/builtins/builtin_results.h"
#include "core/interp/builtin_table.h"
#include "core/platform/file_io.h"
#include "core/save/save_host.h"
#include "core/save/save_values.h"
#include "core/util/byte_cursor.h"
#include "core/util/crc.h"
#include "core/util/sjis.h"

// Keeps the eternal variables and the seen table on disk between runs. One static header is shared
// by all of it: ReadSystemFile fills it once, the seen functions search and extend it in memory,
// and WriteSystemFile stores it again together with the current eternal table. LoadSystemImage
// does the parsing on plain bytes and checks the whole image before it makes any variable.
static const char kSystemMagic[16] = "DorvakSysV1.100";
static const char kSystemFile[] = "savedata\\dorvak_system.dss";
// Far above what a game keeps (16 bytes a variable plus its objects); a longer file is
// refused before it is read.
static const size_t kSystemFileLimit = size_t(256) << 20;

static SystemHeader g_header;
static int g_read;

SystemHeader &SystemFileHeader() { return g_header; }
int SystemFileWasRead() { return g_read; }

void ForgetSystemFile() {
  memset(&g_header, 0, sizeof g_header);
  g_read = 0;
}

// Reads at fixed offsets without a size test, so data must hold at least SYSTEM_HEADER_BYTES. The
// last seen entry sits at 24 + 4 * 9999 = 40,020.
static void ParseHeader(const uint8_t *data, SystemHeader *header) {
  memcpy(header->magic, data, 16);
  header->count = int32_t(LoadU32(data + 16));
  header->blobSize = int32_t(LoadU32(data + 20));
  for (int k = 0; k < SEEN_ENTRIES; ++k) header->seen[k] = LoadU32(data + 24 + 4 * k);
}

int LoadSystemImage(const uint8_t *data, size_t size, SystemHeader *header, VarTable *eternal) {
  memset(header, 0, sizeof *header);
  if (!data || size < SYSTEM_HEADER_BYTES) {
    VarTableCreate(eternal, VAR_TABLE_INITIAL);
    return SYSTEM_ABSENT;
  }
  SystemHeader read;
  ParseHeader(data, &read);
  if (memcmp(read.magic, kSystemMagic, 16) != 0) {
    VarTableCreate(eternal, VAR_TABLE_INITIAL);
    return SYSTEM_DAMAGED;
  }
  // From here on the seen table is the player's, whatever the variables hold.
  memcpy(header->seen, read.seen, sizeof read.seen);
  memcpy(header->magic, kSystemMagic, 16);
  const int64_t n = read.count, b = read.blobSize;
  // Worked out in 64 bits, so large counts from the file cannot wrap into a matching size. Three
  // variables and a blob of 40 bytes give 40,024 + 48 + 40 = 40,112.
  const int64_t expected = int64_t(SYSTEM_HEADER_BYTES) + n * SAVE_ITEM_BYTES + b;
  const uint8_t *records = data + SYSTEM_HEADER_BYTES;
  // The order matters: only the size match proves that n records and b blob bytes are there for
  // CheckValueRecords to read.
  const int whole = n >= 0 && b >= 0 && expected == int64_t(size) &&
                    CheckValueRecords(records, int32_t(n), records + n * SAVE_ITEM_BYTES, size_t(b));
  if (!whole || !VarTableCreate(eternal, int32_t(n) + VAR_TABLE_INITIAL)) {
    // Reached with items null when the image was refused or the larger table could not be made, so
    // the game goes on with an empty one.
    if (!eternal->items) VarTableCreate(eternal, VAR_TABLE_INITIAL);
    return SYSTEM_DAMAGED;
  }
  BlobReader *reader = NewBlobReader(records + n * SAVE_ITEM_BYTES, size_t(b));
  const int made = BlobReadSection(reader, records, int32_t(n), SCOPE_ETERNAL, eternal->items);
  FreeBlobReader(reader);
  eternal->count = int32_t(n);
  header->count = read.count;
  header->blobSize = read.blobSize;
  // When memory runs out, the answer is SYSTEM_DAMAGED as well, but the table keeps its n entries,
  // with ints 0 for what could not be made.
  return made ? SYSTEM_LOADED : SYSTEM_DAMAGED;
}

void ReadSystemFile() {
  if (g_read) return;
  // Set before the attempt, so a missing or damaged file is not tried again on the next reset.
  g_read = 1;
  char path[SAVE_PATH_BYTES];
  SaveUserPath(kSystemFile, path);
  size_t size = 0;
  uint8_t *data = ReadSaveFileBytes(path, kSystemFileLimit, &size);
  VarTable &eternal = EternalTable();
  // LoadSystemImage creates the table itself and needs one without items.
  VarTableFree(&eternal);
  int r = LoadSystemImage(data, size, &g_header, &eternal);
  // A file too long to be read is as damaged as one that does not parse.
  if (!data) {
    // Tells a file that is there but was not read from one that does not exist; only the first is
    // reported.
    FILE *present = FileOpen(path, "rb");
    if (present) {
      fclose(present);
      r = SYSTEM_DAMAGED;
    }
  }
  free(data);
  if (r == SYSTEM_DAMAGED) SaveHostRecord().debugOutput("エターナルフラグの読み込みに失敗しました");
}

// Looking at the first entry is enough, since SeenTableAdd fills the table from the front.
static int SeenTableUsed() { return g_header.seen[0] != 0; }

int WriteSystemFile() {
  if (SaveLoadDisabled()) return 0;
  VarTable &eternal = EternalTable();
  memcpy(g_header.magic, kSystemMagic, 16);
  // From here the count is also the number of copies, which the release loop at the end relies on.
  g_header.count = eternal.items ? eternal.count : 0;
  // Without eternal variables the seen table is still the player's: it is written
  // whenever it holds an entry.
  if (g_header.count == 0 && !SeenTableUsed()) return 0;
  Item *copies = g_header.count ? static_cast<Item *>(calloc(size_t(g_header.count), sizeof(Item))) : nullptr;
  if (g_header.count && !copies) return 0;
  SnapshotCopier *copier = NewSnapshotCopier();
  // A failure does not return early: the serialising still runs, and everything is released on the
  // one path at the end.
  int ok = SnapshotValues(copier, eternal.items, g_header.count, copies);
  FreeSnapshotCopier(copier);
  BlobWriter *writer = NewBlobWriter();
  SaveBytes records = {};
  BlobWriteSection(writer, copies, g_header.count, &records);
  const SaveBytes &blob = BlobWriterBytes(writer);
  // The header stores the blob size as a signed 32-bit number, so a larger blob is not written.
  ok = ok && !records.failed && !blob.failed && blob.size <= 0x7FFFFFFF;
  if (ok) {
    g_header.blobSize = int32_t(blob.size);
    uint8_t head[SYSTEM_HEADER_BYTES];
    memcpy(head, g_header.magic, 16);
    StoreU32(head + 16, uint32_t(g_header.count));
    StoreU32(head + 20, uint32_t(g_header.blobSize));
    for (int k = 0; k < SEEN_ENTRIES; ++k) StoreU32(head + 24 + 4 * k, g_header.seen[k]);
    // The pieces follow the file's order. The header can only be filled once the blob is complete,
    // because it carries the blob's size. With seen entries alone the file is just the 40,024
    // header bytes.
    const SavePiece pieces[] = {{head, sizeof head}, {records.data, records.size}, {blob.data, blob.size}};
    char path[SAVE_PATH_BYTES];
    SaveUserPath(kSystemFile, path);
    ReplaceFileWith(path, pieces, 3);  // an unwritable file is skipped without a message
  }
  SaveBytesFree(&records);
  // Ends the life of blob, which refers into the writer.
  FreeBlobWriter(writer);
  for (int32_t k = 0; k < g_header.count; ++k) ReleaseValue(&copies[k]);
  free(copies);
  return 0;
}

uint32_t SeenKey(const char *name) {
  char text[SAVE_PATH_BYTES];
  SjisCopy(text, sizeof text, name);
  // Cutting at the first dot makes the key independent of extension and case: "BG01.png" and
  // "bg01.bmp" both become "bg01".
  char *dot = const_cast<char *>(SjisFindChar(text, '.'));
  if (dot) *dot = 0;
  SjisToLower(text);
  return Crc32String(text);
}

int SeenTableAdd(const char *name) {
  const uint32_t key = SeenKey(name);
  for (int k = 0; k < SEEN_ENTRIES; ++k) {
    if (g_header.seen[k] == key) return 0;
    // The first free entry ends the search, since entries are added without gaps. A name already
    // present was found before this point and is not stored twice.
    if (g_header.seen[k] == 0) {
      g_header.seen[k] = key;
      return 0;
    }
  }
  return -1;
}

int SeenTableHas(const char *name) {
  const uint32_t key = SeenKey(name);
  for (int k = 0; k < SEEN_ENTRIES && g_header.seen[k]; ++k)
    if (g_header.seen[k] == key) return 1;
  return 0;
}

// The script gets 0, or -1 when the table is full.
static int SetView(const BuiltinCall &call) { return PushedInt(SeenTableAdd(ArgText(call, 0))); }
static int IsView(const BuiltinCall &call) { return PushedInt(SeenTableHas(ArgText(call, 0))); }

void RegisterSystemFileBuiltins() {
  static const BuiltinEntry kEntries[] = {
      BUILTIN("set_view", "s", SetView),
      BUILTIN("is_view", "s", IsView),
  };
  RegisterBuiltins(kEntries, int(sizeof kEntries / sizeof *kEntries));
}
