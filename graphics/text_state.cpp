// The console state, the pending-text pool and the default answers of text's calls
// into later parts.
#include "graphics/text_state.h"

#include <string.h>

#include "core/config/config_keys.h"
#include "core/interp/script_stack.h"
#include "core/interp/script_thread.h"
#include "core/util/crc.h"
#include "core/util/sjis.h"
#include "graphics/font_host.h"
#include "graphics/page.h"

static TextState g_text;

TextState &Text() { return g_text; }

// Without the events part no handler runs: the arguments are dropped.
static int DropEventValues(uint32_t, int32_t n) {
  for (int32_t k = 0; k < n; ++k) PopValue();
  return 0;
}
static int AnswerNo() { return 0; }
static void NoVoice(const char *, int32_t, int32_t, int32_t, int32_t) {}
static void Nothing() {}
static void NoText(const char *) {}

static TextHostHooks g_host = {DropEventValues, AnswerNo, AnswerNo, AnswerNo, NoVoice,
                               Nothing,         NoText,   Nothing,  Nothing};

TextHostHooks &TextHost() { return g_host; }

uint32_t TextEventKey(const char *name) { return Crc32String(name); }
int RaiseTextEvent(uint32_t key, int32_t n) { return g_host.fireEvent(key, n); }

void RepeatInstruction(int32_t length) { CurrentFrame()->code -= length; }

void InitConsoleStyle() {
  TextStyle &s = g_text.console;
  s = DefaultTextStyle();
  s.link = nullptr;
  s.page = FontFrontBuffer();
  const PageRecord *page = PageFromHandle(s.page);
  s.startX = s.startY = s.cursorX = s.cursorY = 0;
  s.areaWidth = page ? page->width : GetClientWidth();
  s.areaHeight = page ? page->height : GetClientHeight();
  s.hangingIndent = 0;
  g_text.firstLine = 1;
}

const char *PendingText() { return g_text.pending ? g_text.pool[g_text.pending - 1] : nullptr; }

void ReleasePendingText() {
  if (g_text.pending) g_text.poolUsed[g_text.pending - 1] = 0;
  g_text.pending = 0;
}

// Takes a free buffer, fills it and makes it the pending text. The old pending text
// may be the source, so it is freed only afterwards.
void SetPendingText(const char *text) {
  if (!text || !text[0]) {
    ReleasePendingText();
    return;
  }
  int k = 0;
  while (k < 4 && g_text.poolUsed[k]) ++k;
  if (k == 4) return;  // cannot happen: at most one buffer is ever in use
  SjisCopy(g_text.pool[k], TEXT_BYTES, text);
  ReleasePendingText();
  g_text.poolUsed[k] = 1;
  g_text.pending = k + 1;
}

void ResetTextState() {
  ReleasePendingText();
  g_text.consoleOn = 0;
  g_text.skipNewline = 0;
  g_text.suppress = 0;
  g_text.voiceSkip = GetVoiceSkipDefault();
}
