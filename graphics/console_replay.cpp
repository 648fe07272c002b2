// console_replay and console_redraw: a past page of the history run again through the
// text commands and the message layout, one record per execution of the built-in
// call, collecting the page's voice files into the voice-line records.
#include "graphics/console_replay.h"

#include <string.h>

#include "core/interp/interp_loop.h"
#include "core/interp/script_clock.h"
#include "core/interp/script_stack.h"
#include "core/interp/script_thread.h"
#include "core/util/sjis.h"
#include "graphics/history_log.h"
#include "graphics/message_layout.h"
#include "graphics/text_command.h"
#include "graphics/text_state.h"

enum { CALL_BYTES = 8 };

static ScriptThread *g_replayThread;  // the thread whose frame runs the replay
static int g_redraw;                 // console_redraw: no waits and no voices throughout

static void EndReplay(int32_t n, int discard) {
  TextState &t = Text();
  if (t.voiceCount > 0) {
    VoiceLineRecord &v = t.voice[t.voiceCount - 1];
    if (!v.height) v.height = int32_t(int64_t(t.console.cursorY) + t.console.linePitch - v.y);
  }
  CurrentFrame()->scratch = 0;
  t.console.noWait = 0;
  t.replay = 0;
  g_replayThread = nullptr;
  g_redraw = 0;
  for (int32_t k = 0; k < n; ++k) PopValue();
  if (!discard) PushInt(0);
}

void EndReplayOfThread(ScriptThread *thread) {
  if (!thread || thread != g_replayThread) return;
  Text().replay = 0;
  Text().console.noWait = 0;
  g_replayThread = nullptr;
  g_redraw = 0;
}

static void AddVoiceName(const char *command) {
  TextState &t = Text();
  if (t.voiceCount >= VOICE_LINES) return;
  VoiceLineRecord &v = t.voiceCount > 0 && t.voice[t.voiceCount - 1].inUse ? t.voice[t.voiceCount - 1]
                                                                             : t.voice[t.voiceCount];
  const char *file = command[1] ? command + 2 : "";
  if (!v.file[0]) {
    SjisCopy(v.file, sizeof v.file, file);
  } else if (!v.file2[0]) {
    SjisCopy(v.file2, sizeof v.file2, file);
  } else {
    const size_t len = strlen(v.file2);
    if (len + 1 < sizeof v.file2) {
      v.file2[len] = ',';
      SjisCopy(v.file2 + len + 1, sizeof v.file2 - len - 1, file);
    }
  }
}

// The wake time of a replayed "t": 1 while it has not passed (the call is repeated).
static int Waiting(CallFrame *f) {
  if (f->wakeTime == 0) return 0;
  const int32_t left = int32_t(uint32_t(f->wakeTime) - uint32_t(GetFrameTime()));
  if (left > 0 && left <= 43200000) return 1;
  f->wakeTime = 0;
  return 0;
}

static void Again(CallFrame *f) {
  RepeatInstruction(CALL_BYTES);
  if (f->wakeTime != 0) SetRunState(RUN_YIELD);
}

void ConsoleReplay(int32_t n, int discard, int redraw) {
  TextState &t = Text();
  CallFrame *f = CurrentFrame();
  if (g_redraw && g_replayThread == CurrentThread()) t.console.noWait = 1;
  if (Waiting(f)) {
    Again(f);
    return;
  }
  if (PendingText() && Message(CALL_BYTES)) return;
  const int first = f->scratch == 0;
  int32_t pos;
  if (first) {
    const Item *arg = n > 0 ? StackSlot(StackPointer() - 1) : nullptr;
    pos = arg && arg->type == TYPE_INT ? arg->value.i : 0;
    t.replay = 1;
    t.pauseSeen = 0;
    g_replayThread = CurrentThread();
    SetHistGranularity(HIST_CLICK);
    g_redraw = redraw;
    if (redraw) t.console.noWait = 1;
    if (pos == -1 || pos == -2) {
      t.replay = -1;
      pos = HistPrevPos(pos);
    }
  } else {
    pos = f->scratch - 1;
  }
  HistRecord r;
  if (pos < 0 || pos >= HISTORY_BYTES || !HistRecordAt(pos, &r)) {
    EndReplay(n, discard);
    return;
  }
  const char *c = r.text;
  const int click = HistGranularity() == HIST_CLICK;
  if (!r.command) {
    if (first) ExecTextCommand("w", 0);
    SetPendingText(c);
  } else if (c[0] == 'w') {
    if (!first) {
      EndReplay(n, discard);
      return;
    }
    ExecTextCommand("w", 0);
  } else if (c[0] == 'n' && click && (first || t.pauseSeen)) {
    if (!first) {
      EndReplay(n, discard);
      return;
    }
    ExecTextCommand("w", 0);
  } else if (c[0] == 'p') {
    t.pauseSeen = 1;
    ExecTextCommand("P", 0);
    if (first) ExecTextCommand("w", 0);
  } else if (c[0] == 'c') {
    if (first) ExecTextCommand("w", 0);  // a replayed page takes the current colours
  } else if (c[0] == 'v') {
    AddVoiceName(c);
    if (!t.console.noWait) ExecTextCommand(c, 0);
    if (first) ExecTextCommand("w", 0);
  } else {
    ExecTextCommand(c, 0);
    if (first) ExecTextCommand("w", 0);
  }
  if (g_redraw) t.console.noWait = 1;  // a replayed wipe or pause does not end the redraw's no-wait
  f->scratch = r.end + 1;
  Again(f);
}
