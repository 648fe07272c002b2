// Text commands: reading their fields, running them against the console, and the
// builder behind instruction 0x842.
#include "graphics/text_command.h"

#include <stdio.h>
#include <string.h>

#include "core/config/config_keys.h"
#include "core/interp/interp_loop.h"
#include "core/interp/script_clock.h"
#include "core/interp/script_error.h"
#include "core/interp/script_exec.h"
#include "core/interp/script_stack.h"
#include "core/interp/script_thread.h"
#include "core/util/sjis.h"
#include "graphics/font_render.h"
#include "graphics/history_log.h"
#include "graphics/message_layout.h"
#include "graphics/text_state.h"

// Runs text commands, each a letter followed by ten-character number fields or free text.
// OpControl turns an instruction's operand and stack values into such a string and hands it to
// ExecTextCommand, which logs it and dispatches on the letter. Results land in the shared
// TextState or leave as events, whose arguments are pushed on the stack first. A timed wait lives
// in the frame's wakeTime, and OpControl rewinds its own instruction until that time has passed.
int32_t ReadCommandNumber(const char *command, int32_t pos) {
  static const char kDigits[] = "00112233445566778899aAbBcCdDeEfF";
  const size_t len = strlen(command);
  uint32_t value = 0;
  for (int32_t k = 0; k < 8; ++k) {
    const size_t at = size_t(pos) + 2 + size_t(k);
    uint32_t digit = 0;
    if (at < len) {
      // Both cases of a digit sit side by side in kDigits, so half the index is its value: 'b' at
      // 22 and 'B' at 23 both give 11.
      const char *hit = strchr(kDigits, command[at]);
      if (hit && command[at]) digit = uint32_t(hit - kDigits) / 2;
    }
    value = value * 16 + digit;
  }
  // Eight f digits come back as -1, so negative numbers survive the trip through
  // AppendCommandNumber.
  return int32_t(value);
}

void AppendCommandNumber(char *buffer, int32_t value) {
  const size_t len = strlen(buffer);
  // A field needs ten characters and the terminator: a text of 1013 bytes still takes one, a
  // longer one is left unchanged.
  if (len + 11 > TEXT_BYTES) return;
  snprintf(buffer + len, TEXT_BYTES - len, "0x%08x", unsigned(value));
}

static void Wipe() {
  TextState &t = Text();
  TextStyle &s = t.console;
  memset(t.voice, 0, sizeof t.voice);
  t.voiceCount = 0;
  s.noWait = 0;
  s.speed = -1;
  s.hangingIndent = 0;
  s.cursorX = s.startX;
  s.cursorY = s.startY;
  t.firstLine = 1;
  // Drops the style saved by 'o', so a later 'r' restores nothing.
  t.overlay = 0;
  t.lineText[0] = 0;
  t.firstText[0] = 0;
  TextHost().restartMessageCopy();
  RaiseTextEvent(TextEventKey("CONSOLE_CLS"), 0);
}

static void NewLine(int keepLine) {
  TextState &t = Text();
  TextStyle &s = t.console;
  s.cursorX = CursorAdd(s.startX, s.hangingIndent);
  s.cursorY = CursorAdd(s.cursorY, s.linePitch);
  t.firstLine = 0;
  // 'n' starts the last-line text afresh, while 'N' breaks the line on screen but keeps that text.
  if (!keepLine) t.lineText[0] = 0;
  TextHost().appendMessageCopy("\r\n");
  TextHost().messageCopyLineEnd();
}

static void Font(const char *c) {
  TextStyle &s = Text().console;
  // The length test comes first because a command without a face may end before position 41.
  if (strlen(c) > 41 && c[41]) SetTextStyleFace(&s, c + 41);
  const int32_t size = ReadCommandNumber(c, 1), width = ReadCommandNumber(c, 11);
  const int32_t pitch = ReadCommandNumber(c, 21), prop = ReadCommandNumber(c, 31);
  if (size != -1) s.size = ClampTextSize(size);
  // Must follow the size: a width of -1 means half the size just set, so size 24 gives 12 before
  // clamping. In the other fields -1 keeps the old value.
  s.width = ClampTextSize(width == -1 ? s.size / 2 : width);
  if (pitch != -1) s.linePitch = pitch;
  if (prop != -1) s.proportional = prop;
  RecomputeGlyphCacheMatch(&s);
}

static void Graphic(const char *c) {
  int32_t n = 0;
  // Pushed from the last field to the first, so the first ends on top of the stack. A field of -99
  // is left out and n counts the rest: one such field among six gives an event with 5 arguments.
  for (int k = 5; k >= 0; --k) {
    const int32_t v = ReadCommandNumber(c, 1 + 10 * k);
    if (v == -99) continue;
    PushInt(v);
    ++n;
  }
  RaiseTextEvent(EV_GRAPHIC, n);
}

static void Pause(int replayed) {
  TextStyle &s = Text().console;
  s.noWait = 0;
  s.speed = -1;
  if (replayed) {
    RaiseTextEvent(EV_REPLAY_PAUSE, 0);
    return;
  }
  TextHost().showScriptPosition();
  RaiseTextEvent(TextEventKey("PAUSE"), 0);
}

static int32_t WakeAfter(int32_t ms) {
  // Added as unsigned so that a clock near its limit wraps instead of overflowing.
  const int32_t t = int32_t(uint32_t(GetFrameTime()) + uint32_t(ms));
  return t == 0 ? 1 : t == -1 ? -2 : t;  // 0 and -1 mean "not waiting" and "for ever"
}

static void Voice(const char *c, int32_t live) {
  TextState &t = Text();
  const int32_t loop = c[1] >= '0' && c[1] <= '9' ? c[1] - '0' : 0;
  // A bare "v" ends at c[1], so c + 2 would lie beyond its terminator.
  const char *file = c[1] ? c + 2 : "";
  TextHost().playVoice(file, loop, live, t.male, t.voiceSkip);
  // The male and voice-skip flags serve one voice command, then return to their defaults.
  t.male = 0;
  t.voiceSkip = GetVoiceSkipDefault();
}

void ExecTextCommand(const char *c, int32_t live) {
  TextState &t = Text();
  TextStyle &s = t.console;
  const int32_t skipNewline = t.skipNewline;
  // Cleared before the early returns, so the flag lasts for one command, even one that is then
  // ignored.
  t.skipNewline = 0;
  if (t.replay && live) return;
  if (c[0] == 'n' && skipNewline && s.cursorX == s.startX && s.cursorY == s.startY) return;
  // Logged before it runs, and after the returns above, so ignored commands stay out of the
  // history.
  if (!t.replay && !t.suppress) HistAppendCommand(c);
  switch (c[0]) {
    case 'c':
      s.colour = ReadCommandNumber(c, 1);
      s.edgeColour = ReadCommandNumber(c, 11);
      break;
    case 'f': Font(c); break;
    case 'g': Graphic(c); break;
    case 'l':
      s.cursorX = ReadCommandNumber(c, 1);
      s.cursorY = ReadCommandNumber(c, 11);
      break;
    case 'n': NewLine(0); break;
    case 'N': NewLine(1); break;
    case 'o':
      // The whole style is saved before the cursor moves, so 'r' brings back the old position too.
      t.saved = s;
      t.overlay = 1;
      s.cursorX = CursorAdd(s.cursorX, ReadCommandNumber(c, 1));
      s.cursorY = CursorAdd(s.cursorY, ReadCommandNumber(c, 11));
      break;
    case 'r':
      if (!t.overlay) break;  // nothing was saved
      s = t.saved;
      RecomputeGlyphCacheMatch(&s);
      t.overlay = 0;
      break;
    case 'p': Pause(0); break;
    case 'P': Pause(1); break;
    case 's': s.speed = ReadCommandNumber(c, 1); break;
    case 't':
      if (!s.noWait) CurrentFrame()->wakeTime = WakeAfter(ReadCommandNumber(c, 1));
      break;
    case 'v': Voice(c, live); break;
    case 'w': Wipe(); break;
    case 'x':
      PushString(c + 1);
      RaiseTextEvent(TextEventKey("X_CONTROL"), 1);
      break;
    case 'z': s.noWait = 1; break;
    default: break;
  }
}

// An int from a value: floats are cut toward zero, other kinds read 0.
static int32_t ValueInt(const Item *it) {
  if (it->type == TYPE_INT) return it->value.i;
  if (it->type == TYPE_FLOAT) return FloatToIntTrunc(WordFloat(it->value));
  return 0;
}

// Appends the value of an "d" command to the pending text.
static void AppendValue(const Item *it) {
  // 64 bytes hold the longest "%f" of a float: a sign, 39 digits, the point and 6 decimals make
  // 47. Strings have no such bound and skip this buffer.
  char piece[64];
  if (it->type == TYPE_INT) snprintf(piece, sizeof piece, "%d", it->value.i);
  else if (it->type == TYPE_FLOAT) snprintf(piece, sizeof piece, "%f", double(WordFloat(it->value)));
  else if (it->type == TYPE_STRING) {
    AppendPendingText(ItemText(*it));
    return;
  } else return;
  AppendPendingText(piece);
}

// How many values each builder letter takes from the stack.
static int32_t ValueCount(char letter) {
  switch (letter) {
    case 'c': case 'l': case 'o': return 2;
    case 'f': return 5;
    case 'g': return 6;
    case 's': case 't': case 'x': case 'd': return 1;
    default: return 0;
  }
}

void OpControl(const char *operand, int32_t size) {
  TextState &t = Text();
  CallFrame *frame = CurrentFrame();
  const char letter = operand[0];
  // Has to precede the stack check: the first pass already popped the value, so a repeated 't'
  // must not look for it again.
  if (letter == 't' && frame->wakeTime != 0) {  // a timed wait under way
    const int32_t left = int32_t(uint32_t(frame->wakeTime) - uint32_t(GetFrameTime()));
    // With wakeTime 5000 and a clock of 4200, 800 is left and the instruction repeats; at 5000
    // nothing is left and the wait ends. A remainder above 43200000 ends it as well.
    if (left > 0 && left <= 43200000) {
      RepeatInstruction(4 + size);
      SetRunState(RUN_YIELD);
      return;
    }
    frame->wakeTime = 0;
    return;
  }
  const int32_t count = ValueCount(letter);
  if (FrameValueCount() < count) {
    ScriptError("テキストコマンド[%c]の値が足りません", letter ? letter : ' ');
    return;
  }
  // The deepest of the values, which becomes the first field: with the pointer at 9 and two
  // values, slots 7 and 8 are read in that order.
  const int32_t first = StackPointer() - count;
  char command[TEXT_BYTES] = {letter, 0};
  switch (letter) {
    case 'c': case 'l': case 'o': case 's': case 't': case 'g':
      for (int32_t k = 0; k < count; ++k) AppendCommandNumber(command, ValueInt(StackSlot(first + k)));
      break;
    case 'f': {
      // size, width, pitch, the face, then the proportional flag on top
      static const int kOrder[4] = {0, 1, 2, 4};
      for (int k : kOrder) AppendCommandNumber(command, ValueInt(StackSlot(first + k)));
      const Item *face = StackSlot(first + 3);
      // Four fields of ten characters after the letter end at 40, so the face starts at 41. A
      // value that is not a string leaves it empty, and Font then keeps the current face.
      if (face->type == TYPE_STRING) SjisCopy(command + 41, TEXT_BYTES - 41, ItemText(*face));
      break;
    }
    case 'x': {
      const Item *text = StackSlot(first);
      if (text->type == TYPE_STRING) SjisCopy(command + 1, TEXT_BYTES - 1, ItemText(*text));
      break;
    }
    // Only extends the pending text: it returns before ExecTextCommand, so nothing is logged here.
    case 'd':
      AppendValue(StackSlot(first));
      PopValue();
      return;
    case 'n':
      if (t.speech) command[0] = 'N';
      break;
    default:
      // Letters without stack values keep their operand whole, which is how 'v' gets its digit and
      // file name.
      SjisCopy(command, sizeof command, operand);
      break;
  }
  // The command holds its own copy by now. The values go before the run because 'g' and 'x' push
  // event arguments of their own.
  for (int32_t k = 0; k < count; ++k) PopValue();
  ExecTextCommand(command, 1);
  // wakeTime is still 0 when noWait cancelled the wait. The frame is compared because
  // RepeatInstruction rewinds whichever frame is current.
  if (letter == 't' && frame->wakeTime != 0 && CurrentFrame() == frame) {
    RepeatInstruction(4 + size);
    SetRunState(RUN_YIELD);
  }
}
