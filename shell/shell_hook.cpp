// ShellWindowHook: the close question and the debugger's quit, which end the program
// through the shutdown chain, and the messages the shell claims or passes over.
#include "shell/shell_hook.h"

#include "core/config/config_keys.h"
#include "core/config/registry.h"
#include "core/platform/main_window.h"
#include "core/platform/msgbox.h"
#include "shell/driver_steps.h"
#include "shell/engine_run.h"
#include "shell/startup_state.h"
#include "shell/unbuilt_parts.h"

static int g_closeInProgress;
int IsCloseInProgress() { return g_closeInProgress; }

// The settings are written before the question, so that a process killed while it is
// open has them; No takes back the two values that say the run ended in order.
static void CloseWindow() {
  if (IsShuttingDown()) return;
  if (ConfigKeyInt(CFG_GUIEXITDLG)) {
    Unbuilt().queueSystemCommand(SYSCMD_EXIT_DIALOG);
    return;
  }
  if (g_closeInProgress) return;
  g_closeInProgress = 1;
  SaveSettingsAtExit();
  if (YesNoBox("終了してよろしいですか？")) {
    RunShutdownChain(SHUTDOWN_CLOSE);  // ends the process
  } else {
    RegWriteUserStringFlush(GetRegGlobalKey(), GetRegLocalKey(), "AbnormalTerminateFlg", "1");
    RegWriteUserStringFlush(GetRegGlobalKey(), GetRegLocalKey(), "WinStat", "0");
  }
  g_closeInProgress = 0;
}

int ShellWindowHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:  // the development status bar follows the window's size
      if (HWND bar = Startup().statusBarWindow) SendMessageA(bar, WM_SIZE, wParam, lParam);
      return 0;
    case WM_CLOSE:  // the system never destroys the window: the chain ends the process
      CloseWindow();
      return 1;
    case WM_NCHITTEST:
      SetHookResult(DefWindowProcA(window, WM_NCHITTEST, wParam, lParam));
      return 1;
    case WM_TIMER:  // the start-up timer's ticks (SHELL_STARTUP_TIMER) need nothing here
      return 0;
    case MSG_DEBUGGER_QUIT:
      RunShutdownChain(SHUTDOWN_DEBUGGER_QUIT);  // ends the process
      return 1;
    default:
      return 0;
  }
}
