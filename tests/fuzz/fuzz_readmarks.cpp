// Fuzz harness: a read-mark file as the first reset reads it, then every kept record
// marked by the main thread through a frame that has it cached, at lines around its
// bitmap's end, and released again.
#include <stdint.h>
#include <string.h>

#include <initializer_list>

#include "core/interp/interp_state.h"
#include "core/interp/script_thread.h"
#include "core/marks/read_marks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ParseReadMarks(data, size);
  ScriptThread *t = NewScriptThread(0);
  SwitchThread(t);
  for (const ReadMark *r = FirstReadMark(); r; r = r->next) {
    t->frames[0].readMarks = const_cast<ReadMark *>(r);
    t->frames[0].readMarkState = 1;
    int64_t end = int64_t(r->bitmapSize) * 8;
    for (int64_t line : {int64_t(0), end - 1, end, int64_t(r->lineCount), int64_t(32767)})
      if (line >= -32768 && line <= 32767) MarkLine(t, &t->frames[0], int(line));
    if (FindReadMark(r->name) == nullptr) __builtin_trap();  // every kept name is found again
  }
  ReleaseReadMarks();
  ResetInterpreter();
  return 0;
}
