// The shutdown chain in its five variants and its screen part. One chain runs per
// process: a message pumped while it runs (a close, the debugger's quit) or a fatal
// box inside it does not start a second one over the state the first is freeing.
#include <windows.h>

#include "core/config/config_keys.h"
#include "core/config/registry.h"
#include "core/interp/interp_hooks.h"
#include "core/interp/script_object.h"
#include "core/platform/process_exit.h"
#include "core/save/script_reset.h"
#include "graphics/display_modes.h"
#include "graphics/presentation.h"
#include "shell/driver_steps.h"
#include "shell/engine_run.h"
#include "shell/movie_registry.h"

static void PostQuit(int code) { PostQuitMessage(code); }
static void EndProcess(int code) { EndProcessNow(code); }

static ShutdownSteps g_steps = {ExecOut,  FreeAllObjects, SaveSettingsAtExit, KatazukeScreen, RestoreMciExtensions,
                                PostQuit, EndProcess};
ShutdownSteps &ShutdownStepsRecord() { return g_steps; }

static int g_shuttingDown;
int IsShuttingDown() { return g_shuttingDown; }
void ForgetShutdownForTests() { g_shuttingDown = 0; }

void RunShutdownChain(int variant) {
  ShutdownSteps &s = g_steps;
  if (variant == SHUTDOWN_FATAL) {
    // The crash flag and the movie values, also when the fatal box came up inside a
    // chain: the program ends at the user's request either way.
    RegWriteUserStringFlush(GetRegGlobalKey(), GetRegLocalKey(), "AbnormalTerminateFlg", "0");
    s.restoreMciExtensions();
  }
  if (g_shuttingDown) return;
  g_shuttingDown = 1;
  if (variant == SHUTDOWN_DEBUGGER_QUIT) s.saveSettingsAtExit();
  s.execOut();
  s.freeAllObjects();
  if (variant == SHUTDOWN_DRIVER_END || variant == SHUTDOWN_SYSTEM_END) s.saveSettingsAtExit();
  s.screenPart();
  s.postQuit(0);
  // Chains that start inside a built-in or a window message end the process here: the
  // modal loop or the interpreter that called them would go on into freed state. The
  // fatal variant returns to its box, which ends the process with -1; the driver's end
  // returns to the entry function.
  if (variant == SHUTDOWN_SYSTEM_END || variant == SHUTDOWN_CLOSE || variant == SHUTDOWN_DEBUGGER_QUIT)
    s.endProcess(0);
}

void KatazukeScreen() {
  ResetSteps &r = ResetStepsRecord();
  r.setTitleText("KATAZUKE");
  // Leaving full screen clears the flag that tells the run's full-screen state; it is
  // put back for a SaveSettingsAtExit that runs after this part.
  const int32_t fullScreen = GetMenuAutoHide();
  ChangeScreenMode(0);
  SetFrontBuffer(nullptr);
  SetMenuAutoHide(fullScreen);
  r.setTitleText("KATAZUKE - END");
}

void FatalExitCleanup() { RunShutdownChain(SHUTDOWN_FATAL); }

static void SystemEndChain() { RunShutdownChain(SHUTDOWN_SYSTEM_END); }
void InstallShutdownHooks() { Hooks().program.systemEnd = SystemEndChain; }
