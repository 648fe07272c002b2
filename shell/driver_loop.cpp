// The driver loop: prepares each run of the interpreter and decides from its result
// whether to continue a loaded save or start over from the start object.
#include "core/events/events.h"
#include "core/interp/interp_hooks.h"
#include "core/interp/interp_loop.h"
#include "core/interp/script_error.h"
#include "core/interp/script_object.h"
#include "core/interp/script_stack.h"
#include "core/interp/script_thread.h"
#include "core/save/save_file.h"
#include "core/save/script_reset.h"
#include "core/util/sjis.h"
#include "graphics/display_modes.h"
#include "graphics/presentation.h"
#include "graphics/presentation_seam.h"
#include "graphics/sprite.h"
#include "shell/driver_steps.h"
#include "shell/engine_run.h"

static DriverSteps g_steps = {RunScripts, LoadSaveFile, RestoreSoundState, SavedTextFlag, FireEvent};
DriverSteps &DriverStepsRecord() { return g_steps; }

enum { RUN_CODE_LOAD = 2, RUN_CODE_OVER = 5 };

// A fresh run's object: the one reset_exec named (used once), else "start"; its entry
// point becomes the current frame's next instruction. 0 when it has none: that is
// reported and ends the loop, instead of running an empty run over and over.
static int PrepareFreshRun() {
  char name[260];
  const char *named = RestartObject();
  const int restartObject = named[0] != 0;
  SjisCopy(name, sizeof name, restartObject ? named : "start");
  ObjRecord *object = DorvakObj(name);
  const int hasEntry = object && object->entry >= 0 && uint32_t(object->entry) < object->codeSize;
  if (!hasEntry) ScriptError("[%s]実行関数が設定されていません。", restartObject ? name : "start.dvs");
  if (restartObject) ClearRestartObject();
  CallFrame *frame = CurrentFrame();
  if (!hasEntry || !frame) return 0;
  SetFrameCode(frame, object->code + object->entry);
  return 1;
}

// The run-start event's three values, the restart flag on top: the console flag of the
// loaded save (0 for a fresh run), an empty string, the restart flag.
static void RaiseRunStart(int restart) {
  int32_t consoleFlag = 0;
  if (restart) {
    g_steps.restoreSoundState();
    consoleFlag = g_steps.savedTextFlag();
  }
  PushInt(consoleFlag);
  PushString("");
  PushInt(restart);
  g_steps.fireEvent(EVENT_RUN_START, 3, 0);
}

// Whatever the run did to the front buffer, the next one starts on the start-up's page.
static void AfterRun() {
  MoveFrontBufferReference(GetFrontBuffer(), nullptr);  // an unkept record gives up the front's reference
  SetFrontBuffer(StartFrontBuffer());
  ReapplyScreenMode();
  Hooks().sound.closeMovieWindow();
}

void RunDriverLoop() {
  int code = RUN_CODE_OVER;
  int reset = 1;
  while (code == RUN_CODE_OVER || code == RUN_CODE_LOAD) {
    if (reset) ResetScriptState();
    if (!PrepareFreshRun()) break;
    int restart = 0;
    for (;;) {
      RaiseRunStart(restart);
      code = g_steps.runScripts();
      AfterRun();
      if (code != RUN_CODE_LOAD) break;
      ResetScriptState();
      restart = g_steps.loadSaveFile() ? 1 : 0;
      if (!restart) break;  // not restored: a fresh run from the reset just made
    }
    reset = code != RUN_CODE_LOAD;
  }
  RunShutdownChain(SHUTDOWN_DRIVER_END);
}
