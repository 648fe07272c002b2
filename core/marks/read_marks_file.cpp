// The marks file: reading it once per process, and writing it at shutdown through a
// temporary file so that a failed write never loses the marks already on disk.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "core/marks/read_marks.h"
#include "core/platform/file_io.h"
#include "core/util/byte_cursor.h"
#include "core/util/sjis.h"

// Turns the marks file into list records at load time and the list back into a file at shutdown.
// LoadReadMarks reads the whole file into memory and hands it to ParseReadMarks, which adds each
// usable record; SaveReadMarks writes the list out, swaps the new file in and empties the list.
// The folder has to be set before either runs, because the path is built from it afresh on every
// call.
static char g_folder[260];
static char g_path[520];
static int g_loaded;
static int32_t (*g_saveDisabled)();

void SetReadMarksFolder(const char *folder) { SjisCopy(g_folder, sizeof g_folder, folder ? folder : ""); }
void SetReadMarksSaveDisabled(int32_t (*loadSaveDisabled)()) { g_saveDisabled = loadSaveDisabled; }
void ForgetReadMarksLoaded() { g_loaded = 0; }

// "savedata" under the user-data folder, or under the current folder.
static void SaveFolder(char *out, size_t size) {
  if (g_folder[0]) snprintf(out, size, "%s\\savedata", g_folder);
  else snprintf(out, size, "savedata");
}

const char *ReadMarksPath() {
  char folder[400];
  SaveFolder(folder, sizeof folder);
  snprintf(g_path, sizeof g_path, "%s\\dorvak_readmark.dss", folder);
  return g_path;
}

int ParseReadMarks(const uint8_t *data, size_t size) {
  ByteCursor c = MakeCursor(data, size);
  int kept = 0;
  while (CursorHas(c, READ_MARK_HEADER)) {
    // Records go in at the head of the list, so the list ends up in the reverse of the file's
    // order.
    const uint8_t *header = CursorTake(c, READ_MARK_HEADER);
    uint32_t bitmapSize = LoadU32(header + 128);
    uint32_t lineCount = LoadU32(header + 132);
    if (!CursorHas(c, bitmapSize)) break;  // cut short: nothing can follow it
    const uint8_t *bitmap = CursorTake(c, bitmapSize);
    // The cursor is already past this record, so the next one can still be read. 100 lines need
    // (100 + 7) / 8 = 13 bytes; a bitmap of 12 drops the record.
    if (bitmapSize < ReadMarkBitmapNeed(lineCount)) continue;  // too small for its lines
    char name[READ_MARK_NAME];
    // The name may fill all 128 bytes without a terminator, so 127 are copied and the last is set
    // to zero.
    memcpy(name, header, READ_MARK_NAME - 1);
    name[READ_MARK_NAME - 1] = 0;
    if (AddReadMark(name, lineCount, bitmapSize, bitmap)) ++kept;
  }
  return kept;
}

void LoadReadMarks() {
  if (g_loaded) return;
  // Set before the file is opened, so a missing or unreadable file is not tried again either.
  g_loaded = 1;
  FILE *f = FileOpen(ReadMarksPath(), "rb");
  if (!f) return;
  int64_t length = FileLength(f);
  uint8_t *data = nullptr;
  size_t got = 0;
  if (length > 0 && uint64_t(length) < SIZE_MAX) {
    data = static_cast<uint8_t *>(malloc(size_t(length)));
    if (data) got = fread(data, 1, size_t(length), f);
  }
  fclose(f);
  // Parses the bytes that arrived, not the length asked for; a short read then just ends in a cut
  // record.
  if (data) ParseReadMarks(data, got);
  free(data);
}

static int WriteRecord(FILE *f, const ReadMark *r) {
  uint8_t header[READ_MARK_HEADER];
  memset(header, 0, sizeof header);
  memcpy(header, r->name, READ_MARK_NAME);
  header[READ_MARK_NAME - 1] = 0;
  StoreU32(header + 128, r->bitmapSize);
  StoreU32(header + 132, r->lineCount);
  if (fwrite(header, 1, sizeof header, f) != sizeof header) return 0;
  return r->bitmapSize == 0 || fwrite(r->bitmap, 1, r->bitmapSize, f) == r->bitmapSize;
}

static int WriteAll(const char *path) {
  char folder[400];
  SaveFolder(folder, sizeof folder);
  // The result is not needed: if the folder cannot be made, opening the file in it fails next.
  if (!IsFolder(folder)) MakeFolderAt(folder);
  FILE *f = FileOpen(path, "wb");
  if (!f) return 0;
  int ok = 1;
  for (const ReadMark *r = FirstReadMark(); r && ok; r = r->next) ok = WriteRecord(f, r);
  // Buffered bytes may reach the disk only now, so a failed flush or close counts as a failed
  // write.
  if (fflush(f) != 0) ok = 0;
  if (fclose(f) != 0) ok = 0;
  return ok;
}

int SaveReadMarks() {
  int result = -1;
  if (FirstReadMark() && !(g_saveDisabled && g_saveDisabled())) {
    char finalPath[520], temporary[530];
    // A copy, since ReadMarksPath returns a static buffer that its next call rewrites.
    snprintf(finalPath, sizeof finalPath, "%s", ReadMarksPath());
    snprintf(temporary, sizeof temporary, "%s.tmp", finalPath);
    if (WriteAll(temporary) && FileReplace(temporary, finalPath) == 0) result = 0;
    else FileRemove(temporary);
  }
  ReleaseReadMarks();
  return result;
}
