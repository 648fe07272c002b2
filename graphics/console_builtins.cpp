// The console built-ins: placing and styling the message area, the console switch,
// history counting, stepping and replay, the last-text buffers and the voice lines.
#include "graphics/console_builtins.h"

#include <string.h>

#include "core/builtins/builtin_results.h"
#include "core/interp/builtin_table.h"
#include "core/interp/interp_hooks.h"
#include "core/interp/script_error.h"
#include "core/interp/script_stack.h"
#include "core/interp/script_thread.h"
#include "core/config/config_keys.h"
#include "core/events/events.h"
#include "core/skip/skip_modes.h"
#include "core/util/sjis.h"
#include "graphics/console_replay.h"
#include "graphics/font_host.h"
#include "graphics/font_render.h"
#include "graphics/history_log.h"
#include "graphics/message_layout.h"
#include "graphics/page.h"
#include "graphics/text_command.h"
#include "graphics/text_state.h"

// Maps script calls onto the shared text state. Most functions read or change Text() or its
// console style directly, while colour, font, locate and clear are sent as text commands through
// ExecTextCommand. Ordinary entries take a BuiltinCall and push one result; self-cleaning ones get
// an argument count and a discard flag and look after the stack themselves. RegisterTextBuiltins
// hands over the table of names and argument patterns, and InstallTextHooks connects text drawing,
// events, skip queries and thread cleanup to the interpreter.
static TextStyle &Console() { return Text().console; }

static int ConsoleSet(const BuiltinCall &c) {
  TextStyle &s = Console();
  int32_t page = ArgInt(c, 0);
  // After reporting a missing page the call goes on with the front buffer, so the position and
  // size below are still set.
  if (!PageFromHandle(page)) {
    ScriptError("console_set : ページが存在しません");
    page = FontFrontBuffer();
  }
  s.page = page;
  // The cursor restarts at the area's origin, which RelX and RelY subtract: with a start of 100
  // and the cursor at 130, RelX gives 30.
  s.startX = s.cursorX = ArgInt(c, 1);
  s.startY = s.cursorY = ArgInt(c, 2);
  s.areaWidth = ArgInt(c, 3);
  s.areaHeight = ArgInt(c, 4);
  return PushedInt(0);
}

// Builds a text command from one letter, the numbers in order and an optional text at the end,
// then runs it. The text gets only the room the numbers leave in the buffer and is cut at a
// character boundary.
static void Command(char letter, const int32_t *values, int count, const char *tail = nullptr) {
  char command[TEXT_BYTES] = {letter, 0};
  for (int k = 0; k < count; ++k) AppendCommandNumber(command, values[k]);
  if (tail) {
    const size_t len = strlen(command);
    SjisCopy(command + len, sizeof command - len, tail);
  }
  ExecTextCommand(command, 1);
}

// An edge colour left out becomes -1, both in the command and in the style.
static int ConsoleColor(const BuiltinCall &c) {
  const int32_t v[2] = {ArgInt(c, 0), c.n > 1 ? ArgInt(c, 1) : -1};
  Command('c', v, 2);
  Console().colour = v[0];  // also while a replay runs
  Console().edgeColour = v[1];
  return PushedInt(0);
}

// The script gives the font name first, but the command carries it last, behind four numbers.
// Numbers left out become -1, the fourth 0: a name with only 24 sends 24, -1, -1, 0 and then the
// name.
static int ConsoleFont(const BuiltinCall &c) {
  const int32_t v[4] = {c.n > 1 ? ArgInt(c, 1) : -1, c.n > 2 ? ArgInt(c, 2) : -1, c.n > 3 ? ArgInt(c, 3) : -1,
                        c.n > 4 ? ArgInt(c, 4) : 0};
  Command('f', v, 4, ArgText(c, 0));
  return PushedInt(0);
}

static int ConsoleLocate(const BuiltinCall &c) {
  const int32_t v[2] = {ArgInt(c, 0), ArgInt(c, 1)};
  Command('l', v, 2);
  return PushedInt(0);
}

// Writes the cursor directly instead of sending a command as ConsoleLocate does, so the values are
// the same absolute ones that AbsX and AbsY return.
static int ConsoleLocateForce(const BuiltinCall &c) {
  Console().cursorX = ArgInt(c, 0);
  Console().cursorY = ArgInt(c, 1);
  return PushedInt(0);
}

// Self-cleaning built-ins: argument k from the top, then the arguments replaced by 0.
static int32_t SelfArg(int32_t n, int32_t k) {
  // Optional arguments left out, like values that are not integers, read as 0 instead of raising
  // an error.
  if (k >= n) return 0;
  // The stack pointer is one past the top: at 10, k = 0 looks at slot 9 and k = 1 at slot 8.
  const Item *it = StackSlot(StackPointer() - 1 - k);
  return it && it->type == TYPE_INT ? it->value.i : 0;
}
static void Finish(int32_t n, int discard) {
  // Pops exactly the n arguments; the 0 is pushed only when the caller wants a result, otherwise
  // the stack would grow by one value per call.
  for (int32_t k = 0; k < n; ++k) PopValue();
  if (!discard) PushInt(0);
}

static void ConsoleCls(int32_t n, int discard) {
  Finish(n, discard);
  ExecTextCommand("w", 1);
}

static void ConsoleSwitch(int32_t n, int discard, int on) {
  TextState &t = Text();
  // Both values must be read before Finish pops them.
  const int32_t a = SelfArg(n, 0), b = SelfArg(n, 1);
  Finish(n, discard);
  // The event is raised only on a real change and outside a replay, while the flag is set in every
  // case, after the event has been raised.
  if (!t.replay && t.consoleOn != on) {
    // Pushing b before a restores the script's order: for arguments 3 and 7, a is 7 and b is 3, so
    // 7 is on top again. With 7 alone the event gets 0 and 7.
    PushInt(b);
    PushInt(a);
    RaiseTextEvent(TextEventKey(on ? "CONSOLE_ON" : "CONSOLE_OFF"), 2);
  }
  t.consoleOn = on;
}
static void ConsoleOn(int32_t n, int discard) { ConsoleSwitch(n, discard, 1); }
static void ConsoleOff(int32_t n, int discard) { ConsoleSwitch(n, discard, 0); }
static void Replay(int32_t n, int discard) { ConsoleReplay(n, discard, 0); }
static void Redraw(int32_t n, int discard) { ConsoleReplay(n, discard, 1); }

static int IsOn(const BuiltinCall &) { return PushedInt(Text().consoleOn); }
static int NumHist(const BuiltinCall &) { return PushedInt(HistCountPositions(HIST_PAGE)); }
static int NumHistWipe(const BuiltinCall &) { return PushedInt(HistCountPositions(HIST_CLICK)); }
static int HistPos(const BuiltinCall &c) { return PushedInt(HistClickPosition(ArgInt(c, 0))); }

// Going back from -1 or -2, the granularity alone picks the special position: PrevWipe passes -1
// and Prev passes -2, whichever of the two the script gave. That path returns before the stored
// granularity is touched.
static int Step(const BuiltinCall &c, int granularity, int back) {
  int32_t pos = ArgInt(c, 0);
  if (back && (pos == -1 || pos == -2)) return PushedInt(HistPrevPos(granularity == HIST_PAGE ? -1 : -2));
  // Neither lookup takes the granularity as an argument, so it is set first, and it stays set
  // after the call.
  SetHistGranularity(granularity);
  return PushedInt(back ? HistPrevPos(pos) : HistNextPos(pos));
}
static int Prev(const BuiltinCall &c) { return Step(c, HIST_CLICK, 1); }
static int Next(const BuiltinCall &c) { return Step(c, HIST_CLICK, 0); }
static int PrevWipe(const BuiltinCall &c) { return Step(c, HIST_PAGE, 1); }
static int NextWipe(const BuiltinCall &c) { return Step(c, HIST_PAGE, 0); }
static int DropLast(const BuiltinCall &) {
  HistDropLast();
  return PushedInt(0);
}
static int HistClearBuiltin(const BuiltinCall &) {
  HistClear();
  return PushedInt(0);
}
// This is a counter, not a flag: two suspends need two resumes, so scripts must keep the calls
// paired.
static int Suspend(const BuiltinCall &) {
  ++Text().suppress;
  return PushedInt(0);
}
static int Resume(const BuiltinCall &) {
  --Text().suppress;
  return PushedInt(0);
}
static int NoWaitOn(const BuiltinCall &) {
  Console().noWait = 1;
  return PushedInt(0);
}
static int NoWaitOff(const BuiltinCall &) {
  Console().noWait = 0;
  return PushedInt(0);
}
static int AbsX(const BuiltinCall &) { return PushedInt(Console().cursorX); }
static int AbsY(const BuiltinCall &) { return PushedInt(Console().cursorY); }
// Cursor and start are free script integers whose difference may not fit 32 bits, so the
// subtraction is done in 64 bits and then narrowed.
static int RelX(const BuiltinCall &) { return PushedInt(int32_t(int64_t(Console().cursorX) - Console().startX)); }
static int RelY(const BuiltinCall &) { return PushedInt(int32_t(int64_t(Console().cursorY) - Console().startY)); }
static int FontHeight(const BuiltinCall &) { return PushedInt(Console().size); }
// Scripts can only raise this flag; the table has no entry that clears it.
static int SkipNewline(const BuiltinCall &) {
  Text().skipNewline = 1;
  return PushedInt(0);
}
static int LastMsg(const BuiltinCall &) {
  PushString(Text().firstText);
  return 0;
}
static int LastLineMsg(const BuiltinCall &) {
  PushString(Text().lineText);
  return 0;
}
static int VoiceMale(const BuiltinCall &) {
  Text().male = 1;
  return PushedInt(0);
}
// Overrides the default that InstallTextHooks stored; no built-in here sets it back.
static int VoiceSkip(const BuiltinCall &) {
  Text().voiceSkip = 1;
  return PushedInt(0);
}
static int VoiceCount(const BuiltinCall &) { return PushedInt(Text().voiceCount); }

// Record i of the voice lines, or null outside 0..19.
static const VoiceLineRecord *VoiceLine(const BuiltinCall &c) {
  const int32_t i = ArgInt(c, 0);
  // The index is checked against the table size, not against VoiceCount, so a slot past the count
  // returns whatever its record holds.
  return i >= 0 && i < VOICE_LINES ? &Text().voice[i] : nullptr;
}
// An index outside the table gives an empty string, where VoiceY and VoiceHeight give 0, so a
// script gets a value of the expected type either way.
static int VoiceFile(const BuiltinCall &c) {
  const VoiceLineRecord *v = VoiceLine(c);
  PushString(v ? v->file : "");
  return 0;
}
static int VoiceFile2(const BuiltinCall &c) {
  const VoiceLineRecord *v = VoiceLine(c);
  PushString(v ? v->file2 : "");
  return 0;
}
static int VoiceY(const BuiltinCall &c) {
  const VoiceLineRecord *v = VoiceLine(c);
  return PushedInt(v ? v->y : 0);
}
static int VoiceHeight(const BuiltinCall &c) {
  const VoiceLineRecord *v = VoiceLine(c);
  return PushedInt(v ? v->height : 0);
}

// Optional arguments nest in brackets, so only trailing ones can be left out: console_font takes
// one to five, which is why ConsoleFont tests c.n for each number. Change a pattern together with
// its function, and keep self-cleaning functions under their own macro, since their signature
// differs.
static const BuiltinEntry kConsoleBuiltins[] = {
    BUILTIN("console_set", "iiiii", ConsoleSet),
    BUILTIN("console_color", "i[i]", ConsoleColor),
    BUILTIN("console_font", "s[i[i[i[i]]]]", ConsoleFont),
    BUILTIN("console_locate", "ii", ConsoleLocate),
    BUILTIN("console_locate_force", "ii", ConsoleLocateForce),
    BUILTIN_SELF_CLEANING("console_cls", "", ConsoleCls),
    BUILTIN_SELF_CLEANING("console_on", "[i[i]]", ConsoleOn),
    BUILTIN_SELF_CLEANING("console_off", "[i[i]]", ConsoleOff),
    BUILTIN("console_is_on", "", IsOn),
    BUILTIN_SELF_CLEANING("console_replay", "i", Replay),
    BUILTIN_SELF_CLEANING("console_redraw", "i", Redraw),
    BUILTIN("console_num_hist", "", NumHist),
    BUILTIN("console_num_hist_wipe", "", NumHistWipe),
    BUILTIN("console_hist_pos", "i", HistPos),
    BUILTIN("console_prev", "i", Prev),
    BUILTIN("console_next", "i", Next),
    BUILTIN("console_prev_wipe", "i", PrevWipe),
    BUILTIN("console_next_wipe", "i", NextWipe),
    BUILTIN("console_hist_drop_last", "", DropLast),
    BUILTIN("console_hist_clear", "", HistClearBuiltin),
    BUILTIN("console_log_suspend", "", Suspend),
    BUILTIN("console_log_resume", "", Resume),
    BUILTIN("console_nowait_on", "", NoWaitOn),
    BUILTIN("console_nowait_off", "", NoWaitOff),
    BUILTIN("console_abs_x", "", AbsX),
    BUILTIN("console_abs_y", "", AbsY),
    BUILTIN("console_rel_x", "", RelX),
    BUILTIN("console_rel_y", "", RelY),
    BUILTIN("console_font_height_get", "", FontHeight),
    BUILTIN("console_skip_newline", "", SkipNewline),
    BUILTIN("get_last_msg$", "", LastMsg),
    BUILTIN("get_last_line_msg$", "", LastLineMsg),
    BUILTIN("set_voice_male", "", VoiceMale),
    BUILTIN("set_voice_skip", "", VoiceSkip),
    BUILTIN("voice_line_count", "", VoiceCount),
    BUILTIN("voice_line_file$", "i", VoiceFile),
    BUILTIN("voice_line_file2$", "i", VoiceFile2),
    BUILTIN("voice_line_y", "i", VoiceY),
    BUILTIN("voice_line_height", "i", VoiceHeight),
};

int32_t IsConsoleOn() { return Text().consoleOn; }
int32_t GetTextSpeed() { return Console().speed; }

// The handler that was installed before FreeThreadText took its place, or null when there was
// none.
static void (*g_fontStatesFree)(ScriptThread *);

// A thread's reset: its font states go, and a replay its frame ran ends with it.
static void FreeThreadText(ScriptThread *thread) {
  EndReplayOfThread(thread);
  if (g_fontStatesFree) g_fontStatesFree(thread);
}

// Text's events take their values off the stack and push no result for the caller.
static int FireTextEvent(uint32_t key, int32_t n) { return FireEvent(key, n, 0); }

static void TextInstruction(const char *text, int size) { OpText(text, size); }
static void ControlInstruction(const char *text, int size) { OpControl(text, size); }

void RegisterTextBuiltins() {
  RegisterBuiltins(kConsoleBuiltins, static_cast<int>(sizeof kConsoleBuiltins / sizeof kConsoleBuiltins[0]));
}

void InstallTextHooks() {
  TextHooks &h = Hooks().text;
  h.appendMessageText = TextInstruction;
  h.drawMessageText = OpMessage;
  h.textCommand = ControlInstruction;
  // Without this test a second install would save FreeThreadText as its own predecessor, and it
  // would then call itself without end.
  if (h.freeFontStates != FreeThreadText) g_fontStatesFree = h.freeFontStates;
  h.freeFontStates = FreeThreadText;
  TextHostHooks &host = TextHost();
  host.fireEvent = FireTextEvent;
  host.isStickySkip = IsStickySkip;
  host.isLineRead = IsLineRead;
  // ShouldSkip is more than a query: on a line not read before it switches skip-read off, so
  // calling it at an extra place can change later decisions.
  host.shouldSkip = ShouldSkip;
  InitConsoleStyle();
  // Installing again brings back the default and drops what VoiceSkip had set.
  Text().voiceSkip = GetVoiceSkipDefault();
}
