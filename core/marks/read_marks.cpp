// The read-mark records, attaching them to loaded objects, the line instruction's
// marking and the read filter.
#include "core/marks/read_marks.h"

#include <stdlib.h>
#include <string.h>

#include "core/interp/interp_hooks.h"
#include "core/interp/script_object.h"
#include "core/interp/script_thread.h"
#include "core/skip/skip_modes.h"
#include "core/util/sjis.h"

// Remembers which lines of each script object have run, as one bit per line in records listed by
// object name. AttachReadMarks gives an object its record, and MarkLine tests and sets the bit of
// the current line and reports whether it was already set. Objects and call frames hold plain
// pointers to these records, so both must be cleared when a record is freed.
static ReadMark *g_head;
static int g_count;
static char g_filter[READ_FILTER_BYTES];

const ReadMark *FirstReadMark() { return g_head; }
int ReadMarkCount() { return g_count; }

ReadMark *FindReadMark(const char *objectName) {
  for (ReadMark *r = g_head; r; r = r->next)
    if (SjisCompareNoCase(r->name, objectName) == 0) return r;
  return nullptr;
}

// Call frames cache their object's record: every cache is looked up again after a
// record was made, replaced or freed (frames of a retired code block included).
static void ForgetFrameCaches() {
  for (ScriptThread *t = FirstThread(); t; t = t->next)
    for (CallFrame &f : t->frames) {
      f.readMarks = nullptr;
      f.readMarkState = 0;
    }
}

// Clears the pointers held by objects but not those cached in frames; callers must run
// ForgetFrameCaches afterwards.
static void Unlink(ReadMark *r) {
  if (r->prev) r->prev->next = r->next;
  else g_head = r->next;
  if (r->next) r->next->prev = r->prev;
  --g_count;
  for (ObjRecord *o = FirstObject(); o; o = o->next)
    if (o->readMarks == r) o->readMarks = nullptr;
  free(r->bitmap);
  free(r);
}

ReadMark *AddReadMark(const char *name, uint32_t lineCount, uint32_t bitmapSize, const uint8_t *bits) {
  ReadMark *r = static_cast<ReadMark *>(calloc(1, sizeof(ReadMark)));
  // At least one byte is requested, so a null result can only mean failure.
  uint8_t *bitmap = static_cast<uint8_t *>(calloc(bitmapSize ? bitmapSize : 1, 1));
  if (!r || !bitmap) {
    free(r);
    free(bitmap);
    return nullptr;
  }
  SjisCopy(r->name, sizeof r->name, name);
  r->lineCount = lineCount;
  r->bitmapSize = bitmapSize;
  r->bitmap = bitmap;
  if (bits && bitmapSize) memcpy(bitmap, bits, bitmapSize);
  r->next = g_head;
  if (g_head) g_head->prev = r;
  g_head = r;
  ++g_count;
  return r;
}

// Marks are kept only while the line count agrees: a record for 120 lines is dropped when the
// object has 121, and an empty one replaces it. An object without lines gets no record.
void AttachReadMarks(ObjRecord *o) {
  ReadMark *found = FindReadMark(o->name);
  ReadMark *use = nullptr;
  if (found && found->lineCount == o->lineCount && o->lineCount > 0) {
    use = found;
  } else {
    if (found && found->lineCount != o->lineCount) Unlink(found);
    if (o->lineCount > 0) use = AddReadMark(o->name, o->lineCount, ReadMarkBitmapNeed(o->lineCount) + 16, nullptr);
  }
  o->readMarks = use;
  ForgetFrameCaches();
}

void ReleaseReadMarks() {
  while (g_head) Unlink(g_head);
  ForgetFrameCaches();
}

static ReadMark *FrameMarks(CallFrame *f) {
  if (f->readMarkState == 0) {
    ObjRecord *o = FrameObject(f);
    f->readMarks = o ? o->readMarks : nullptr;
    // Storing -1 remembers a miss, so the object is not looked up again for each line.
    f->readMarkState = f->readMarks ? 1 : -1;
  }
  return f->readMarkState == 1 ? static_cast<ReadMark *>(f->readMarks) : nullptr;
}

// Only the thread with id 0 sets marks. A frame without a record leaves the read state as it was,
// except at depth 0, where it is cleared.
void MarkLine(ScriptThread *t, CallFrame *f, int line) {
  if (t->id == 0) {
    if (ReadMark *r = FrameMarks(f)) {
      int read = 0;
      if (line >= 0 && uint32_t(line) / 8 < r->bitmapSize) {
        uint8_t &byte = r->bitmap[line / 8];
        uint8_t bit = uint8_t(1u << (line % 8));
        read = (byte & bit) != 0;
        byte |= bit;
      }
      SetLineRead(read);
    } else if (t->depth == 0) {
      SetLineRead(0);
    }
  }
  // A filter match reports the line as read for a thread of any id and sets no bit.
  if (g_filter[0]) {
    ObjRecord *o = FrameObject(f);
    if (o && SjisFindText(g_filter, o->name)) SetLineRead(1);
  }
}

// Null works like "", which turns the filter off.
void SetReadFilter(const char *text) {
  SjisCopy(g_filter, sizeof g_filter, text ? text : "");
  SjisToUpper(g_filter);
}

void ClearReadFilter() { g_filter[0] = 0; }
const char *ReadFilter() { return g_filter; }

void InstallReadMarkInterpHooks() {
  MarkHooks &h = Hooks().marks;
  h.markLine = MarkLine;
  h.attachReadMarks = AttachReadMarks;
}
