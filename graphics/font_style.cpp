// The default text style, face handling and the per-thread style stacks.
#include "graphics/font_style.h"

#include <stdlib.h>
#include <string.h>

#include "core/interp/script_thread.h"
#include "core/platform/memalloc.h"
#include "core/util/sjis.h"

// Supplies the default text style and keeps each thread's styles as a linked stack of heap copies,
// whose top hangs from the thread's fontStates. A push starts from the default rather than from
// the style below it, and a pop frees the top and makes the one beneath current again. Setting a
// face also derives the serif flag from it.
static const TextStyle kDefaultStyle = {
    "ＭＳ ゴシック", 0, 0, 20, 10, 25, 0xFFFFFF, -1, 0, -1, 0, 0, 0, 0, 0, 640, 480, 0, 0, nullptr};

const TextStyle &DefaultTextStyle() { return kDefaultStyle; }

int SjisContains(const char *text, const char *needle) {
  const size_t n = strlen(needle);
  // Stepping by whole characters keeps a match from starting at the second byte of a two-byte
  // character.
  for (const char *p = text; *p; p += SjisCharLen(p))
    if (strncmp(p, needle, n) == 0) return 1;
  return 0;
}

void SetTextStyleFace(TextStyle *style, const char *face) {
  SjisCopy(style->face, sizeof style->face, face);
  // Tested on the stored copy, so a needle lost to the cut at 31 bytes does not count.
  style->serif = SjisContains(style->face, "明朝");
}

int32_t ClampTextSize(int32_t value) {
  return value < MIN_TEXT_SIZE ? MIN_TEXT_SIZE : value > MAX_TEXT_SIZE ? MAX_TEXT_SIZE : value;
}

TextStyle *ThreadTextStyle(ScriptThread *thread) {
  return thread ? static_cast<TextStyle *>(thread->fontStates) : nullptr;
}

TextStyle *PushThreadTextStyle(ScriptThread *thread, int32_t page) {
  if (!thread) return nullptr;
  TextStyle *s = static_cast<TextStyle *>(MemAlloc(sizeof(TextStyle)));
  if (!s) return nullptr;
  *s = kDefaultStyle;
  s->page = page;
  s->link = ThreadTextStyle(thread);
  thread->fontStates = s;
  return s;
}

void PopThreadTextStyle(ScriptThread *thread) {
  TextStyle *top = ThreadTextStyle(thread);
  if (!top) return;
  thread->fontStates = top->link;
  free(top);
}

void FreeThreadTextStyles(ScriptThread *thread) {
  while (ThreadTextStyle(thread)) PopThreadTextStyle(thread);
}
