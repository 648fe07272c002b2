// The save snapshot of the main thread, the save file written from it, and the checked
// read of a file back into a freshly reset main thread.
#include "core/save/save_file.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "core/interp/interp_loop.h"
#include "core/interp/script_object.h"
#include "core/interp/script_thread.h"
#include "core/interp/script_vars.h"
#include "core/platform/file_io.h"
#include "core/platform/memalloc.h"
#include "core/platform/msgbox.h"
#include "core/save/save_host.h"
#include "core/save/save_values.h"
#include "core/save/system_file.h"
#include "core/skip/skip_modes.h"
#include "core/util/byte_cursor.h"
#include "core/util/sjis.h"

// Carries the main thread's state out to disk and back. TakeSnapshot copies globals, thread
// variables, stack and frames into g_snap, turning code addresses into offsets; WriteSaveFile
// later serialises that copy, so a save shows the moment of the snapshot and not of the write.
// Loading has two stages: PrepareLoad or PrepareLoadImage checks the bytes and parks them in
// g_pending, and LoadSaveFile takes them from there, checks them again and replaces the live
// state. The header buffer in g_snap is written out as it stands, so its counts must agree with
// the snapshot tables whenever a file is written.
static const char kSaveMagic[16] = "DorvakSavV1.103";
static const size_t kSaveFileLimit = size_t(256) << 20;
// Counts of a file above these are refused before anything is sized from them.
static const int32_t kCountLimit = 0x00FFFFFF;

// Byte offsets inside the file, so changing one makes existing saves unreadable. The seven header
// fields fill 144 to 171, between the title and the sound record at 172. FR_HOOKS begins three
// consecutive values at 148, 152 and 156, which is why FR_SKIP is 160.
enum {
  HDR_DEPTH = 144, HDR_THUMB_W = 148, HDR_THUMB_H = 152, HDR_GLOBALS = 156, HDR_VARS = 160,
  HDR_STACK = 164, HDR_BLOB = 168,
  FR_POS = 128, FR_BASE = 132, FR_SP = 136, FR_DISCARD = 140, FR_LINE = 144, FR_HOOKS = 148,
  FR_SKIP = 160, FR_RETURN = 164,
};

static void NoSound(uint8_t *) {}
static void NoSoundRestore(const uint8_t *) {}
static uint8_t *NoHistory() { return nullptr; }
static int32_t Zero() { return 0; }
static void Nothing() {}

// Filled by position, so the order must follow the fields of SaveLinks. With these defaults a
// snapshot leaves the sound and history bytes of its header as they were and stores 0 for the
// console flag.
static SaveLinks g_links = {NoSound, NoSoundRestore, NoHistory, Zero, Nothing, Nothing, Nothing, Zero};
SaveLinks &SaveLinksRecord() { return g_links; }

// Built on first use by EnsureSnapshot, with ready marking that the magic and the three tables are
// set up. The header keeps its own copies of the counts and the depth because it goes to disk as
// raw bytes.
static struct Snapshot {
  uint8_t header[SAVE_HEADER_BYTES];
  uint8_t frames[MAX_CALL_FRAMES][SAVE_FRAME_BYTES];
  VarTable globals, vars, stack;
  // An owned malloc block of thumbWidth x thumbHeight x 3 bytes, or null with both sides 0.
  uint8_t *thumb;
  int32_t thumbWidth, thumbHeight;
  int ready;
  // Set by the first successful snapshot so that later ones skip the menu refresh; FreeSnapshot
  // clears it with the rest.
  int menusRefreshed;
} g_snap;

static SaveFlags g_flags;
// Owned bytes of a file that has passed CheckSaveImage; null means no load is waiting.
static uint8_t *g_pending;
static size_t g_pendingSize;
static uint8_t g_restoredSound[SAVE_SOUND_BYTES];

SaveFlags &SaveState() { return g_flags; }
// Leaves justLoaded as it is, so that flag outlives the reset.
void ClearSaveFlags() {
  g_flags.savePointActive = 0;
  g_flags.saveAllowed = 0;
  g_flags.snapshotPresent = 0;
}

// Also used on frame records, with the FR_ offsets; the argument need not be a file header.
static int32_t HeadI32(const uint8_t *header, int at) { return int32_t(LoadU32(header + at)); }
static void PutI32(uint8_t *at, int32_t v) { StoreU32(at, uint32_t(v)); }

static void EnsureSnapshot() {
  if (g_snap.ready) return;
  memset(g_snap.header, 0, sizeof g_snap.header);
  memcpy(g_snap.header, kSaveMagic, 16);
  VarTableCreate(&g_snap.globals, VAR_TABLE_INITIAL);
  VarTableCreate(&g_snap.vars, VAR_TABLE_INITIAL);
  VarTableCreate(&g_snap.stack, VAR_TABLE_INITIAL);
  g_snap.ready = 1;
}

const uint8_t *SnapshotHeader() {
  EnsureSnapshot();
  return g_snap.header;
}

// Room for n values, grown by a step past n as the variable tables grow.
static int Reserve(VarTable *table, int32_t n) {
  // The spare entries stay out of reach: with a capacity of 1024 and a spare of 8, n = 1015 fits
  // and n = 1016 grows the table. When the reallocation fails, the old block and capacity stay
  // valid.
  if (table->items && n < table->capacity - VAR_TABLE_SPARE) return 1;
  const int32_t capacity = n + VAR_TABLE_STEP + VAR_TABLE_SPARE;
  Item *grown = static_cast<Item *>(MemRealloc(table->items, size_t(capacity) * sizeof(Item)));
  if (!grown) return 0;
  table->items = grown;
  table->capacity = capacity;
  return 1;
}

static void ClearSnapshotCounts() {
  PutI32(g_snap.header + HDR_GLOBALS, 0);
  PutI32(g_snap.header + HDR_VARS, 0);
  PutI32(g_snap.header + HDR_STACK, 0);
}

// The global table holds g + 1024 entries once g reaches its capacity minus 8.
static int GrowGlobals(int32_t g) {
  VarTable &table = GlobalTable();
  if (table.items && g < table.capacity - VAR_TABLE_SPARE) return 1;
  // For g = 1016 and a capacity of 1024 the new capacity is 2040. Only the room changes; the count
  // and the live values stay, so a load that fails afterwards still leaves the globals usable.
  Item *grown = static_cast<Item *>(MemRealloc(table.items, size_t(g + VAR_TABLE_INITIAL) * sizeof(Item)));
  if (!grown) return 0;
  table.items = grown;
  table.capacity = g + VAR_TABLE_INITIAL;
  return 1;
}

// The table counts and the header counts must drop together: WriteSaveFile sizes the records from
// the tables, while ReadLayout computes the expected file length from the header.
void ReleaseSnapshot() {
  if (!g_snap.ready) return;
  VarTableReleaseAll(&g_snap.globals);
  VarTableReleaseAll(&g_snap.vars);
  VarTableReleaseAll(&g_snap.stack);
  ClearSnapshotCounts();
}

// Title, sound record and thumbnail survive this reset.
void ResetSnapshot() {
  EnsureSnapshot();
  ReleaseSnapshot();
  memset(g_snap.header + SAVE_HISTORY_AT, 0, SAVE_HISTORY_BYTES);
  if (uint8_t *history = g_links.historyBuffer()) memset(history, 0, SAVE_HISTORY_BYTES);
}

void FreeSnapshot() {
  if (!g_snap.ready) return;
  VarTableFree(&g_snap.globals);
  VarTableFree(&g_snap.vars);
  VarTableFree(&g_snap.stack);
  free(g_snap.thumb);
  // Clearing ready along with the freed pointers lets a later call build the snapshot anew instead
  // of touching released tables.
  memset(&g_snap, 0, sizeof g_snap);
}

void SetSnapshotTitle(const char *title) {
  EnsureSnapshot();
  char *field = reinterpret_cast<char *>(g_snap.header + SAVE_TITLE_AT);
  // The whole field is cleared first because all 128 bytes reach the file; otherwise the tail of a
  // longer earlier title would be saved behind a shorter one.
  memset(field, 0, SAVE_TITLE_BYTES);
  SjisCopy(field, SAVE_TITLE_BYTES, title);
}

// Turns an address into an offset that survives the object being loaded elsewhere: code + 52 gives
// 52. Null, and an address at or before the start of the code, give 0, which the load reads as no
// target.
static int32_t CodePosition(const uint8_t *address, const uint8_t *code) {
  return address && code && address > code ? int32_t(address - code) : 0;
}

int TakeSnapshot() {
  ScriptThread *main = FindThreadById(0);
  // Only the thread with id 0 can be saved, and only while it is running.
  if (!main || main != CurrentThread()) return 0;
  EnsureSnapshot();
  ReleaseSnapshot();
  const int32_t d = main->depth;
  // The innermost frame's stack pointer is the number of stack entries to save; CheckSaveImage
  // later insists on the same equality.
  const int32_t s = main->frames[d].sp;
  VarTable &globals = GlobalTable();
  // All room is reserved before any value is copied, so running out of memory returns with empty
  // tables and zero counts instead of a partial snapshot.
  if (!Reserve(&g_snap.globals, globals.count) || !Reserve(&g_snap.vars, main->vars.count) ||
      !Reserve(&g_snap.stack, s))
    return 0;
  SnapshotCopier *copier = NewSnapshotCopier();
  SnapshotValues(copier, globals.items, globals.count, g_snap.globals.items);
  g_snap.globals.count = globals.count;
  SnapshotValues(copier, main->vars.items, main->vars.count, g_snap.vars.items);
  g_snap.vars.count = main->vars.count;
  SnapshotValues(copier, main->stack, s, g_snap.stack.items);
  g_snap.stack.count = s;
  FreeSnapshotCopier(copier);

  // Depth is the index of the innermost frame, so d = 2 stores three records, the outermost first.
  for (int32_t k = 0; k <= d; ++k) {
    const CallFrame &f = main->frames[k];
    uint8_t *r = g_snap.frames[k];
    memset(r, 0, SAVE_FRAME_BYTES);
    const ObjRecord *object = FrameObject(&f);
    const uint8_t *code = f.block ? f.block->code : object ? object->code : nullptr;
    if (object) SjisCopy(reinterpret_cast<char *>(r), 128, object->name);
    int32_t position = CodePosition(f.code, code);
    // Only the innermost frame steps back: at 120 it is stored as 112, while a calling frame at
    // 120 stays 120. Without this the restored script would go on after the save point instead of
    // running it again.
    if (k == d && position >= 8) position -= 8;  // back onto the save_point call
    PutI32(r + FR_POS, position);
    PutI32(r + FR_BASE, f.base);
    PutI32(r + FR_SP, f.sp);
    PutI32(r + FR_DISCARD, f.discard);
    PutI32(r + FR_LINE, f.line);
    for (int h = 0; h < 3; ++h) PutI32(r + FR_HOOKS + 4 * h, CodePosition(f.hook[h], code));
    PutI32(r + FR_SKIP, CodePosition(f.skipTarget, code));
    PutI32(r + FR_RETURN, CodePosition(f.returnHook, code));
  }
  uint8_t *h = g_snap.header;
  memcpy(h, kSaveMagic, 16);
  PutI32(h + HDR_DEPTH, d);
  PutI32(h + HDR_GLOBALS, g_snap.globals.count);
  PutI32(h + HDR_VARS, g_snap.vars.count);
  PutI32(h + HDR_STACK, s);
  g_links.fillSoundRecord(h + SAVE_SOUND_AT);
  PutI32(h + SAVE_CONSOLE_AT, g_links.consoleOn());
  if (const uint8_t *history = g_links.historyBuffer()) memcpy(h + SAVE_HISTORY_AT, history, SAVE_HISTORY_BYTES);
  g_flags.snapshotPresent = 1;
  if (!g_snap.menusRefreshed) {
    g_snap.menusRefreshed = 1;
    g_links.refreshMenuState();
  }
  return 1;
}

void SetSnapshotThumbnail(const uint8_t *pixels, int32_t width, int32_t height) {
  // The old block is freed before the copy, so pixels must not point into the current thumbnail. A
  // refused size or a failed allocation leaves no thumbnail. An image of 160 x 120 takes 57,600
  // bytes.
  free(g_snap.thumb);
  g_snap.thumb = nullptr;
  g_snap.thumbWidth = g_snap.thumbHeight = 0;
  if (!pixels || width < 1 || height < 1) return;
  const size_t bytes = size_t(width) * size_t(height) * 3;
  g_snap.thumb = static_cast<uint8_t *>(malloc(bytes));
  if (!g_snap.thumb) return;
  memcpy(g_snap.thumb, pixels, bytes);
  g_snap.thumbWidth = width;
  g_snap.thumbHeight = height;
}

const uint8_t *SnapshotThumbnail(int32_t *width, int32_t *height) {
  *width = g_snap.thumb ? g_snap.thumbWidth : 0;
  *height = g_snap.thumb ? g_snap.thumbHeight : 0;
  return g_snap.thumb;
}

int WriteSaveFile(const char *path) {
  // A disabled save returns -1 without the error box; a failed write shows it.
  if (SaveLoadDisabled()) return -1;
  EnsureSnapshot();
  uint8_t *h = g_snap.header;
  const int32_t w = g_snap.thumb ? g_snap.thumbWidth : 0, th = g_snap.thumb ? g_snap.thumbHeight : 0;
  PutI32(h + HDR_THUMB_W, w);
  PutI32(h + HDR_THUMB_H, th);
  BlobWriter *writer = NewBlobWriter();
  SaveBytes records = {};
  // The three sections append to one record buffer and share one blob. Their order must stay
  // globals, variables, stack, because the reader finds each section by adding up the counts
  // before it.
  BlobWriteSection(writer, g_snap.globals.items, g_snap.globals.count, &records);
  BlobWriteSection(writer, g_snap.vars.items, g_snap.vars.count, &records);
  BlobWriteSection(writer, g_snap.stack.items, g_snap.stack.count, &records);
  const SaveBytes &blob = BlobWriterBytes(writer);
  int r = -1;
  // The blob size is stored as a signed 32-bit value, so anything larger is treated as a failed
  // save.
  if (!records.failed && !blob.failed && blob.size <= 0x7FFFFFFF) {
    PutI32(h + HDR_BLOB, int32_t(blob.size));
    const int32_t d = HeadI32(h, HDR_DEPTH);
    // The pieces only point at their data, so the header must have its thumbnail sides and blob
    // size before ReplaceFileWith runs. Their order is the file layout; without a thumbnail the
    // second piece is null with size 0.
    const SavePiece pieces[] = {
        {h, SAVE_HEADER_BYTES},
        {g_snap.thumb, size_t(w) * size_t(th) * 3},
        {g_snap.frames, size_t(d + 1) * SAVE_FRAME_BYTES},
        {records.data, records.size},
        {blob.data, blob.size},
    };
    r = ReplaceFileWith(path, pieces, 5);
  }
  SaveBytesFree(&records);
  FreeBlobWriter(writer);
  if (r != 0) {
    ErrorBox("ファイルの書き込みでエラーが発生しました");
    return -1;
  }
  // Written only once the save is in place; its result does not change the answer.
  WriteSystemFile();
  return 0;
}

// ---- reading back

struct SaveLayout {
  int32_t depth, thumbWidth, thumbHeight, globals, vars, stack, blob;
  // Offsets from the start of the file. With no thumbnail and depth 0, frames begin at 41,952 and
  // records at 42,120.
  size_t thumbAt, framesAt, recordsAt, blobAt;
};

static int ReadLayout(const uint8_t *data, size_t size, SaveLayout *l) {
  // The length test comes first because the magic and every field read below lie inside the
  // header.
  if (size < SAVE_HEADER_BYTES || memcmp(data, kSaveMagic, 16) != 0) return 0;
  l->depth = HeadI32(data, HDR_DEPTH);
  l->thumbWidth = HeadI32(data, HDR_THUMB_W);
  l->thumbHeight = HeadI32(data, HDR_THUMB_H);
  l->globals = HeadI32(data, HDR_GLOBALS);
  l->vars = HeadI32(data, HDR_VARS);
  l->stack = HeadI32(data, HDR_STACK);
  l->blob = HeadI32(data, HDR_BLOB);
  if (l->depth < 0 || l->depth >= MAX_CALL_FRAMES) return 0;
  if (l->thumbWidth < 0 || l->thumbWidth > SAVE_THUMB_LIMIT) return 0;
  // Width 0 alone means no thumbnail, and the height is then ignored.
  if (l->thumbWidth && (l->thumbHeight < 0 || l->thumbHeight > SAVE_THUMB_LIMIT)) return 0;
  if (l->globals < 0 || l->globals > kCountLimit || l->vars < 0 || l->vars > kCountLimit || l->stack < 0 ||
      l->stack > kCountLimit || l->blob < 0)
    return 0;
  const uint64_t thumb = l->thumbWidth ? uint64_t(l->thumbWidth) * uint64_t(l->thumbHeight) * 3 : 0;
  l->thumbAt = SAVE_HEADER_BYTES;
  l->framesAt = l->thumbAt + size_t(thumb);
  l->recordsAt = l->framesAt + size_t(l->depth + 1) * SAVE_FRAME_BYTES;
  // Three counts at the limit add up to 50,331,645, so the 32-bit sum cannot overflow.
  l->blobAt = l->recordsAt + size_t(l->globals + l->vars + l->stack) * SAVE_ITEM_BYTES;
  // Equality refuses both a cut-off file and one with extra bytes, and lets later code index every
  // section without further length tests.
  return uint64_t(l->blobAt) + uint64_t(l->blob) == size;
}

// The frame's object name when it is a bare, canonical object name ("NAME.DVO").
static const char *FrameName(const uint8_t *record) {
  const char *name = reinterpret_cast<const char *>(record);
  // The terminator must lie inside the 128-byte field before the name is used as a string. A name
  // that MakeObjectName would alter is refused, so the stored spelling is exactly the one looked
  // up.
  if (!memchr(name, 0, 128) || !name[0]) return nullptr;
  char canonical[128];
  if (!MakeObjectName(name, canonical) || strcmp(canonical, name) != 0) return nullptr;
  return name;
}

static int PositionFits(int32_t position, const ObjRecord *object, int allowZero) {
  // Zero means no target, which suits hooks but not the position where a frame resumes. With a
  // codeSize of 500, 499 fits and 500 does not.
  if (position == 0) return allowZero;
  return position > 0 && uint32_t(position) < object->codeSize;
}

int CheckSaveImage(const uint8_t *data, size_t size) {
  SaveLayout l;
  if (!data || !ReadLayout(data, size, &l)) return 0;
  for (int32_t k = 0; k <= l.depth; ++k) {
    const uint8_t *r = data + l.framesAt + size_t(k) * SAVE_FRAME_BYTES;
    const char *name = FrameName(r);
    if (!name || !ObjectAvailable(name)) return 0;
    const ObjRecord *object = DorvakObj(name);
    if (!object) return 0;
    const int32_t base = HeadI32(r, FR_BASE), sp = HeadI32(r, FR_SP);
    // Each frame's part of the stack must lie inside the saved entries. The innermost one must
    // also end exactly at the last entry, so none is left without a frame.
    if (base < 0 || base > sp || sp > l.stack) return 0;
    if (k == l.depth && sp != l.stack) return 0;
    if (!PositionFits(HeadI32(r, FR_POS), object, 0)) return 0;
    static const int kTargets[] = {FR_HOOKS, FR_HOOKS + 4, FR_HOOKS + 8, FR_SKIP, FR_RETURN};
    for (int at : kTargets)
      if (!PositionFits(HeadI32(r, at), object, 1)) return 0;
  }
  const uint8_t *records = data + l.recordsAt, *blob = data + l.blobAt;
  const size_t b = size_t(l.blob);
  return CheckValueRecords(records, l.globals, blob, b) &&
         CheckValueRecords(records + size_t(l.globals) * SAVE_ITEM_BYTES, l.vars, blob, b) &&
         CheckValueRecords(records + size_t(l.globals + l.vars) * SAVE_ITEM_BYTES, l.stack, blob, b);
}

void DropPendingLoad() {
  free(g_pending);
  g_pending = nullptr;
  g_pendingSize = 0;
}
int LoadIsPending() { return g_pending != nullptr; }

// Keeps a whole file's bytes (owned from here on) as the pending load once they check.
static int KeepCheckedImage(uint8_t *data, size_t size) {
  if (!data || !CheckSaveImage(data, size)) {
    free(data);
    return -1;
  }
  // Reached only after the new bytes have passed, so a refused file leaves an earlier pending load
  // in place.
  DropPendingLoad();
  g_pending = data;
  g_pendingSize = size;
  return 0;
}

int PrepareLoadImage(const uint8_t *bytes, size_t size) {
  // A request for 0 bytes may return null, so at least one is asked for; empty input is then
  // refused by the length check.
  uint8_t *data = static_cast<uint8_t *>(malloc(size ? size : 1));
  if (data) memcpy(data, bytes, size);
  return KeepCheckedImage(data, size);
}

int PrepareLoad(const char *path) {
  size_t size = 0;
  uint8_t *data = ReadSaveFileBytes(path, kSaveFileLimit, &size);
  return KeepCheckedImage(data, size);
}

const uint8_t *RestoredSoundRecord() { return g_restoredSound; }
void RestoreSoundState() { g_links.restoreSoundRecord(g_restoredSound); }
int32_t SavedTextFlag() { return g_snap.ready ? HeadI32(g_snap.header, SAVE_CONSOLE_AT) : 0; }

static void ReleaseItems(Item *items, int32_t count) {
  // Releases the values only; the array stays with the caller.
  for (int32_t k = 0; k < count; ++k) ReleaseValue(&items[k]);
}

int LoadSaveFile() {
  // Ownership moves to this call at once, so every way out frees the bytes and LoadIsPending
  // answers 0 from here on.
  uint8_t *data = g_pending;
  const size_t size = g_pendingSize;
  g_pending = nullptr;
  g_pendingSize = 0;
  ScriptThread *main = FindThreadById(0);
  SaveLayout l;
  // The bytes are checked again against the objects as they are now. The frame loop below relies
  // on this when it uses each object without a null test.
  if (!data || !main || !CheckSaveImage(data, size) || !ReadLayout(data, size, &l)) {
    free(data);
    return 0;
  }
  // Everything new is made first; the live state changes only once all of it exists.
  VarTable vars = {};
  Item *stack = static_cast<Item *>(MemAlloc(size_t(l.stack + STACK_INITIAL) * sizeof(Item)));
  Item *globals = static_cast<Item *>(MemAlloc(size_t(l.globals + 1) * sizeof(Item)));
  int ok = stack && globals && VarTableCreate(&vars, l.vars + VAR_TABLE_INITIAL) &&
           GrowGlobals(l.globals);
  if (ok) {
    BlobReader *reader = NewBlobReader(data + l.blobAt, size_t(l.blob));
    const uint8_t *records = data + l.recordsAt;
    ok = BlobReadSection(reader, records, l.globals, SCOPE_GLOBAL, globals);
    // The read stands before the test of ok, so every section is read even after an earlier one
    // failed; the release below walks the full counts.
    ok = BlobReadSection(reader, records + size_t(l.globals) * SAVE_ITEM_BYTES, l.vars, SCOPE_THREAD, vars.items) && ok;
    ok = BlobReadSection(reader, records + size_t(l.globals + l.vars) * SAVE_ITEM_BYTES, l.stack, SCOPE_LOCAL, stack) && ok;
    FreeBlobReader(reader);
    vars.count = l.vars;
    if (!ok) {
      ReleaseItems(globals, l.globals);
      ReleaseItems(stack, l.stack);
    }
  }
  if (!ok) {
    VarTableFree(&vars);
    free(stack);
    free(globals);
    free(data);
    return 0;
  }

  VarTable &g = GlobalTable();
  VarTableReleaseAll(&g);
  // The raw copy hands the values over to the global table, so only the temporary array is freed
  // afterwards and its values must not be released.
  memcpy(g.items, globals, size_t(l.globals) * sizeof(Item));
  g.count = l.globals;
  free(globals);

  // Must run while depth and frames still describe the old thread, because they tell how many
  // stack entries are live.
  for (int32_t k = 0; k < main->frames[main->depth].sp && k < main->stackCapacity; ++k) ReleaseValue(&main->stack[k]);
  free(main->stack);
  main->stack = stack;
  main->stackCapacity = l.stack + STACK_INITIAL;
  VarTableFree(&main->vars);
  main->vars = vars;
  main->depth = l.depth;
  for (int32_t k = 0; k <= l.depth; ++k) {
    const uint8_t *r = data + l.framesAt + size_t(k) * SAVE_FRAME_BYTES;
    ObjRecord *object = DorvakObj(reinterpret_cast<const char *>(r));
    CallFrame &f = main->frames[k];
    SetFrameCode(&f, object->code + HeadI32(r, FR_POS));
    f.base = HeadI32(r, FR_BASE);
    f.sp = HeadI32(r, FR_SP);
    f.discard = HeadI32(r, FR_DISCARD);
    f.line = HeadI32(r, FR_LINE);
    // The inverse of CodePosition: 0 becomes null, and any other offset is counted from the
    // object's code as loaded now.
    auto target = [&](int at) -> uint8_t * {
      const int32_t p = HeadI32(r, at);
      return p ? object->code + p : nullptr;
    };
    for (int h = 0; h < 3; ++h) f.hook[h] = target(FR_HOOKS + 4 * h);
    f.skipTarget = target(FR_SKIP);
    f.returnHook = target(FR_RETURN);
  }

  EnsureSnapshot();
  ReleaseSnapshot();
  memcpy(g_snap.header, data, SAVE_HEADER_BYTES);
  // The copied header names the file's counts, but the snapshot tables have just been emptied, so
  // the counts go back to 0. Title, depth and console flag stay, and SavedTextFlag reads its
  // answer from them.
  ClearSnapshotCounts();
  SetSnapshotThumbnail(l.thumbWidth ? data + l.thumbAt : nullptr, l.thumbWidth, l.thumbHeight);
  // Copied out because the file bytes are freed below, while RestoreSoundState runs later.
  memcpy(g_restoredSound, data + SAVE_SOUND_AT, SAVE_SOUND_BYTES);
  if (uint8_t *history = g_links.historyBuffer()) memcpy(history, data + SAVE_HISTORY_AT, SAVE_HISTORY_BYTES);
  free(data);
  MarkLineRead();  // the save point's line was on the screen when it was saved
  g_flags.saveAllowed = 1;
  g_flags.savePointActive = 1;
  SwitchThread(main);
  SetCurrentFrame(&main->frames[main->depth]);
  g_links.refreshMenuState();
  return 1;
}

// ---- slots and titles

void SaveSlotPath(int32_t slot, int numbered, char *out) {
  char relative[SAVE_PATH_BYTES];
  if (!numbered && (slot < 0 || slot == 10001)) {
    snprintf(relative, sizeof relative, "savedata\\dorvak_last.sav");
  } else if (!numbered && slot > 9999) {
    // Quick saves share eight files, counted back from quickNum. With quickNum 3, slot 10011 gives
    // file 3 and slot 10012 file 2; slot 10015 gives -1, which wraps to 7. The 64-bit subtraction
    // keeps extreme values from overflowing.
    int32_t index = int32_t((int64_t(g_links.quickNum()) - slot + 10011) % 8);
    if (index < 0) index += 8;
    snprintf(relative, sizeof relative, "savedata\\dorvak_quick%d.sav", int(index));
  } else {
    snprintf(relative, sizeof relative, "savedata\\dorvak_%04d.sav", int(slot));
  }
  SaveUserPath(relative, out);
}

// Opens a slot's file and reads its first size bytes (at least the magic) into head;
// the open file when they are all there and the magic matches, else null.
static FILE *OpenSlotFile(int32_t slot, uint8_t *head, size_t size, char *path /* 260 */) {
  SaveSlotPath(slot, 0, path);
  FILE *file = FileOpen(path, "rb");
  if (!file) return nullptr;
  // On success the file stays open just past the bytes read, and the caller must close it.
  if (fread(head, 1, size, file) == size && memcmp(head, kSaveMagic, 16) == 0) return file;
  fclose(file);
  return nullptr;
}

const char *ReadSaveTitle(int32_t slot) {
  static char title[SAVE_TITLE_BYTES];
  title[0] = 0;
  char path[SAVE_PATH_BYTES];
  uint8_t head[SAVE_TITLE_AT + SAVE_TITLE_BYTES];
  if (FILE *file = OpenSlotFile(slot, head, sizeof head, path)) {
    memcpy(title, head + SAVE_TITLE_AT, SAVE_TITLE_BYTES);
    // The title comes from a file whose magic alone was tested, so the end is forced.
    title[SAVE_TITLE_BYTES - 1] = 0;
    fclose(file);
  }
  return title;
}

const char *SaveFileTimeText(int32_t slot) {
  static char text[256];
  text[0] = 0;
  char path[SAVE_PATH_BYTES];
  uint8_t head[16];
  FILE *file = OpenSlotFile(slot, head, sizeof head, path);
  if (!file) return text;
  fclose(file);
  uint64_t time = 0;
  LocalTimeParts t;
  if (FileWriteTime(path, &time) == 0 && FileTimeToLocal(time, &t) == 0)
    snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d:%02d", t.year % 100, t.month, t.day, t.hour, t.minute,
             t.second);
  return text;
}

uint8_t *ReadSaveThumbnail(int32_t slot, int32_t *width, int32_t *height) {
  *width = *height = 0;
  char path[SAVE_PATH_BYTES];
  uint8_t *head = static_cast<uint8_t *>(malloc(SAVE_HEADER_BYTES));
  // Reading the full header leaves the file at the first thumbnail byte, so the pixels can be read
  // without a seek.
  FILE *file = head ? OpenSlotFile(slot, head, SAVE_HEADER_BYTES, path) : nullptr;
  uint8_t *pixels = nullptr;
  if (file) {
    const int32_t w = HeadI32(head, HDR_THUMB_W), h = HeadI32(head, HDR_THUMB_H);
    if (w >= 1 && w <= SAVE_THUMB_LIMIT && h >= 1 && h <= SAVE_THUMB_LIMIT) {
      const size_t bytes = size_t(w) * size_t(h) * 3;
      pixels = static_cast<uint8_t *>(malloc(bytes));
      // The sides are reported only after a full read, so a null result always comes with 0 x 0.
      if (pixels && fread(pixels, 1, bytes, file) == bytes) {
        *width = w;
        *height = h;
      } else {
        free(pixels);
        pixels = nullptr;
      }
    }
    fclose(file);
  }
  free(head);
  return pixels;
}
