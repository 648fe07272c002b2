// Object file reading, the object list, function lookup and resolved call targets.
//
// Object file, little-endian, no padding:
//   0   16      magic "DorvakObjV1.000" with its zero (the scrambled "X" variant is refused)
//   16  4       entry offset, i32, from the start of the code block; -1 for none
//   20  4       line count, u32
//   24  4       function count n, u32
//   28  8n      per function: u32 hash, u32 offset into the code block
//   28+8n 4     code size s, u32
//   32+8n s     code block
// Every count, size and offset is checked against the file size in 64-bit arithmetic;
// offsets must lie inside the code block. Nothing after the code block is read.
#include "core/interp/script_object.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "core/util/byte_cursor.h"
#include "core/util/crc.h"
#include "core/interp/diag_mode.h"
#include "core/interp/interp_hooks.h"
#include "core/interp/interp_state.h"
#include "core/platform/interp_host.h"
#include "core/platform/memalloc.h"
#include "core/interp/script_error.h"
#include "core/interp/script_thread.h"
#include "core/util/sjis.h"

// Turns object files into records on one global list, finds functions in them by hash, and
// remembers where call operands lead. DorvakObj makes the list name, reuses a record whose file
// time still matches, and otherwise reads the file into fresh blocks before it links them. A block
// replaced by a reload moves to the retired list, so frames still inside its code can be traced to
// their object. Call sites are patched with ticket numbers into a shared target table; a bitmap in
// each block tells patched operands from untouched ones, and retiring a block makes the tickets
// into it stale.
static const char kObjectMagic[16] = "DorvakObjV1.000";

static const ObjectSource *g_source;
static ObjectList &g_list = g_interp.objects;

// Entries are appended and stay in place even when stale, because the tickets written into code
// are their positions plus one; moving an entry would redirect other sites.
struct CallTarget {
  uint8_t *address;
  const CodeBlock *block;
  int stale;  // its block was replaced by a reload: resolve the site again
};

void SetObjectSource(const ObjectSource *source) { g_source = source; }
static const ObjectSource *Source() { return g_source ? g_source : DefaultObjectSource(); }

// On success table and code point into data, so the caller must copy them before freeing it. On
// failure out may be partly filled.
int ParseObjectImage(const uint8_t *data, size_t size, ObjectImage *out) {
  ByteCursor c = MakeCursor(data, size);
  const uint8_t *magic = CursorTake(c, 16);
  if (!magic || memcmp(magic, kObjectMagic, 16) != 0) return 0;
  out->entry = ReadI32(c);
  out->lineCount = ReadU32(c);
  out->functionCount = ReadU32(c);
  // The product needs 64 bits: a count of 0x20000001 times 8 would wrap to 8 in 32 bits and pass.
  if (c.failed || uint64_t(out->functionCount) * 8 > CursorLeft(c)) return 0;
  out->table = CursorTake(c, size_t(out->functionCount) * 8);
  out->codeSize = ReadU32(c);
  if (c.failed || out->codeSize > CursorLeft(c)) return 0;
  out->code = CursorTake(c, out->codeSize);
  if (c.failed) return 0;
  // The sign is tested before the cast. An empty code block therefore accepts only entry -1 and,
  // by the loop below, no functions.
  if (out->entry != -1 && (out->entry < 0 || uint32_t(out->entry) >= out->codeSize)) return 0;
  for (uint32_t k = 0; k < out->functionCount; ++k)
    if (LoadU32(out->table + 8 * size_t(k) + 4) >= out->codeSize) return 0;
  return 1;
}

// Gives the key objects are listed under: "c:title.txt" becomes "TITLE.DVO", and "a.b.txt" becomes
// "A.B.DVO" since just the last extension goes. Returns 0 when the base name had to be cut.
int MakeObjectName(const char *given, char *out) {
  const char *part = SjisFileNamePart(given ? given : "");
  if (((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= 'a' && part[0] <= 'z')) && part[1] == ':') part += 2;
  size_t baseLength = strlen(part);
  if (const char *dot = SjisFindLastChar(part, '.')) baseLength = size_t(dot - part);
  char base[260];
  if (baseLength > sizeof base - 1) baseLength = sizeof base - 1;  // far past the cut below
  memcpy(base, part, baseLength);
  base[baseLength] = 0;
  SjisCopy(out, 124, base);  // base + ".DVO" fits 127 bytes; never splits a character
  // Measured before the extension is appended, while out still holds the base alone.
  int whole = strlen(out) == baseLength;
  strcat(out, ".DVO");
  SjisToUpper(out);
  return whole;
}

ObjRecord *FirstObject() { return g_list.head; }

ObjRecord *FindObjectByName(const char *objectName) {
  for (ObjRecord *o = g_list.head; o; o = o->next)
    if (SjisCompareNoCase(o->name, objectName) == 0) return o;
  return nullptr;
}

// Subtracting after the lower bound check avoids computing an end address that could overflow. The
// end is excluded: with size 16, offset 15 is inside and 16 is not.
static int BlockHolds(const CodeBlock *b, const uint8_t *address) {
  uintptr_t a = uintptr_t(address), start = uintptr_t(b->code);
  return b->code && a >= start && a - start < b->size;
}

CodeBlock *FindCodeBlock(const uint8_t *address) {
  if (!address) return nullptr;
  for (ObjRecord *o = g_list.head; o; o = o->next)
    if (o->block && BlockHolds(o->block, address)) return o->block;
  // Retired blocks are searched too, since a frame may still be running code that a reload
  // replaced.
  for (CodeBlock *b = g_list.retired; b; b = b->nextRetired)
    if (BlockHolds(b, address)) return b;
  return nullptr;
}

ObjRecord *FindObjectByCode(const uint8_t *address) {
  CodeBlock *b = FindCodeBlock(address);
  return b ? b->owner : nullptr;
}

ObjRecord *FrameObject(const CallFrame *frame) {
  if (!frame) return nullptr;
  if (frame->block && frame->code && BlockHolds(frame->block, frame->code)) return frame->block->owner;
  // A frame whose instruction ended its block still belongs to that block's object.
  if (frame->block && frame->code == frame->block->code + frame->block->size) return frame->block->owner;
  return FindObjectByCode(frame->code);
}

ObjRecord *CurrentObject() { return FrameObject(CurrentFrame()); }

// The first entry wins if a hash occurs twice. The address lies in the record's current block, so
// a call made from retired code lands in the reloaded code.
static uint8_t *SearchObject(const ObjRecord *o, uint32_t hash) {
  for (uint32_t k = 0; k < o->functionCount; ++k)
    if (o->functions[k].hash == hash) return o->code + o->functions[k].offset;
  return nullptr;
}

// The calling object's own functions come first, then the list from its head, where new records
// are linked; on equal hashes the later loaded object hides the earlier one.
uint8_t *LookupFunction(uint32_t hash, const CodeBlock *from) {
  if (from && from->owner) {
    if (uint8_t *a = SearchObject(from->owner, hash)) return a;
  }
  for (ObjRecord *o = g_list.head; o; o = o->next)
    if (uint8_t *a = SearchObject(o, hash)) return a;
  return nullptr;
}

uint8_t *FindFunction(uint32_t hash) {
  CallFrame *f = CurrentFrame();
  const CodeBlock *from = nullptr;
  if (f) from = (f->block && f->code && BlockHolds(f->block, f->code)) ? f->block : FindCodeBlock(f->code);
  if (uint8_t *a = LookupFunction(hash, from)) return a;
  ForceDiagMode(0);  // always shown, whatever the mode
  // The loop leaves no path that returns null, so callers need no check.
  for (;;)
    ScriptError("関数 [%08X] がメモリ上に発見できませんでした。\n関数が存在する場合には、$load_libraryを忘れていませんか？\nグループ指定(@～～)は正しく行われていますか？",
                hash);
}

// An object read and checked, in blocks of its own, not yet linked anywhere.
struct LoadedObject {
  ObjectImage image;
  uint64_t fileTime;
  FunctionEntry *functions;
  CodeBlock *block;
};

// Accepts null and half-built blocks, as long as the pointers not yet allocated are null.
static void FreeBlock(CodeBlock *b) {
  if (!b) return;
  free(b->code);
  free(b->resolvedSites);
  free(b);
}

static int ReadObjectFile(const ObjectSource *src, const char *name, LoadedObject *out) {
  if (!src->exists(name)) return 0;
  // Taken before the contents: if the file changes in between, the record keeps the older time and
  // the next DorvakObj call reloads it.
  uint64_t fileTime = src->looseTime(name);
  size_t size = 0;
  uint8_t *data = src->readAll(name, &size);
  if (!data) return 0;
  ObjectImage img;
  int ok = ParseObjectImage(data, size, &img);
  FunctionEntry *functions = nullptr;
  CodeBlock *block = nullptr;
  if (ok) {
    functions = static_cast<FunctionEntry *>(MemAlloc(size_t(img.functionCount) * sizeof(FunctionEntry)));
    block = static_cast<CodeBlock *>(MemAlloc(sizeof(CodeBlock)));
    if (block) {
      // Zeroed first so that FreeBlock meets null pointers if an allocation below fails.
      memset(block, 0, sizeof *block);
      block->code = static_cast<uint8_t *>(MemAlloc(img.codeSize));
      // One bit per code byte, rounded up: 20 code bytes take 3, and offset 19 falls in byte 2.
      block->resolvedSites = static_cast<uint8_t *>(MemAlloc(img.codeSize / 8 + 1));
    }
    ok = functions && block && block->code && block->resolvedSites;
  }
  if (ok) {
    for (uint32_t k = 0; k < img.functionCount; ++k) {
      functions[k].hash = LoadU32(img.table + 8 * size_t(k));
      functions[k].offset = LoadU32(img.table + 8 * size_t(k) + 4);
    }
    if (img.codeSize) memcpy(block->code, img.code, img.codeSize);
    memset(block->resolvedSites, 0, img.codeSize / 8 + 1);
    block->size = img.codeSize;
    out->image = img;
    // Both pointed into data, which is freed below.
    out->image.table = nullptr;
    out->image.code = nullptr;
    out->fileTime = fileTime;
    out->functions = functions;
    out->block = block;
  } else {
    free(functions);
    FreeBlock(block);
  }
  free(data);
  return ok;
}

// Takes the block over until FreeAllObjects. Its targets must be marked here, or patched sites
// elsewhere would go on calling the old code.
static void RetireBlock(CodeBlock *b) {
  if (!b) return;
  for (uint32_t k = 0; k < g_list.targetCount; ++k)
    if (g_list.targets[k].block == b) g_list.targets[k].stale = 1;
  b->nextRetired = g_list.retired;
  g_list.retired = b;
}

int ObjectAvailable(const char *name) {
  if (FindObjectByName(name)) return 1;
  const ObjectSource *src = Source();
  if (src->exists(name)) return 1;
  // Mounting is put off until the plain lookup fails, and the second lookup then decides.
  src->mountScenarioGroups();
  return src->exists(name) != 0;
}

ObjRecord *DorvakObj(const char *given) {
  char name[128];
  if (!MakeObjectName(given, name))
    ScriptError("ファイル名[%s]が長すぎます%d文字以内にしてください。", given, 127);
  const ObjectSource *src = Source();
  ObjRecord *record = FindObjectByName(name);
  if (record && src->looseTime(name) == record->fileTime) return record;

  LoadedObject loaded;
  for (;;) {
    if (!src->exists(name)) src->mountScenarioGroups();
    if (ReadObjectFile(src, name, &loaded)) break;
    char text[512];
    snprintf(text, sizeof text, "DorvakObj : ファイル [%s] の読み込みで失敗しました", given ? given : "");
    HostRetryBox(text);  // Cancel ends the program
  }

  // The new file is already read and checked here, so the old code stays in use until its
  // replacement is complete. Pointers to the record stay valid, but those to its function table do
  // not.
  if (record) {  // reloaded into the same record, which keeps its place
    RetireBlock(record->block);
    free(record->functions);
  } else {
    record = static_cast<ObjRecord *>(MemAlloc(sizeof(ObjRecord)));
    if (!record) {
      free(loaded.functions);
      FreeBlock(loaded.block);
      return nullptr;
    }
    memset(record, 0, sizeof *record);
    memcpy(record->name, name, sizeof record->name);
    record->nameHash = Crc32String(record->name);
    record->next = g_list.head;
    g_list.head = record;
  }
  record->fileTime = loaded.fileTime;
  record->functionCount = loaded.image.functionCount;
  record->codeSize = loaded.image.codeSize;
  record->entry = loaded.image.entry;
  record->lineCount = loaded.image.lineCount;
  record->functions = loaded.functions;
  record->block = loaded.block;
  record->block->owner = record;
  record->code = loaded.block->code;
  // Runs last, on first loads and reloads alike, so the hook sees a fully filled record.
  Hooks().marks.attachReadMarks(record);
  return record;
}

// Frees the code itself, live and retired, so no frame may continue in it afterwards. With the
// target table emptied, tickets start again at 1.
void FreeAllObjects() {
  while (g_list.head) {
    ObjRecord *o = g_list.head;
    g_list.head = o->next;
    FreeBlock(o->block);
    free(o->functions);
    free(o);
  }
  while (g_list.retired) {
    CodeBlock *b = g_list.retired;
    g_list.retired = b->nextRetired;
    FreeBlock(b);
  }
  free(g_list.targets);
  g_list.targets = nullptr;
  g_list.targetCount = g_list.targetCapacity = 0;
}

static int SiteMarked(const CodeBlock *b, uint32_t offset) {
  // Offset 13, for example, is bit 5 of byte 1.
  return (b->resolvedSites[offset >> 3] >> (offset & 7)) & 1;
}

// Null means the caller has to look the function up; targetBlock is written only on success.
uint8_t *ResolvedCallTarget(const CodeBlock *block, const uint8_t *operand, const CodeBlock **targetBlock) {
  if (!block || !BlockHolds(block, operand)) return nullptr;
  uint32_t offset = uint32_t(operand - block->code);
  // The mark has to be tested before the operand is read as a ticket, because an unpatched operand
  // could happen to hold a number in the valid range.
  if (!SiteMarked(block, offset)) return nullptr;
  uint32_t ticket = LoadU32(operand);
  if (ticket == 0 || ticket > g_list.targetCount) return nullptr;
  const CallTarget &t = g_list.targets[ticket - 1];
  if (t.stale || !t.block) return nullptr;
  *targetBlock = t.block;
  return t.address;
}

void StoreCallTarget(const CodeBlock *block, uint8_t *operand, uint8_t *target) {
  if (!block || !BlockHolds(block, operand) || g_list.targetCount >= 0xFFFFFFF0u) return;
  if (g_list.targetCount == g_list.targetCapacity) {
    uint32_t grown = g_list.targetCapacity ? g_list.targetCapacity * 2 : 256;
    CallTarget *t = static_cast<CallTarget *>(MemRealloc(g_list.targets, size_t(grown) * sizeof(CallTarget)));
    if (!t) return;  // the site stays unresolved and is looked up again next time
    g_list.targets = t;
    g_list.targetCapacity = grown;
  }
  g_list.targets[g_list.targetCount].address = target;
  // Kept so that RetireBlock can find this entry when the target's block is replaced.
  g_list.targets[g_list.targetCount].block = FindCodeBlock(target);
  g_list.targets[g_list.targetCount].stale = 0;
  ++g_list.targetCount;
  // Written after the increment, so the first ticket is 1 and 0 is not issued. This overwrites the
  // operand in the block's own code; the bit set below is what makes it count as a ticket.
  StoreU32(operand, g_list.targetCount);
  uint32_t offset = uint32_t(operand - block->code);
  block->resolvedSites[offset >> 3] |= uint8_t(1u << (offset & 7));
}
