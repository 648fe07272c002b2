// The diagnostic built-ins' boxes, clipboard and developer options on Windows, and
// the development menu's opening of the debug log.
#include "core/platform/diag_host.h"

#include <windows.h>

#include "core/config/registry.h"
#include "core/interp/debug_log.h"
#include "core/platform/box_seam.h"
#include "core/platform/main_window.h"
#include "core/platform/msgbox.h"
#include "core/platform/shell_open.h"

// Binds the diagnostic built-ins to the main window, the box seam, the clipboard and the registry
// settings. Both kinds of box go through SeamMessageBox, so an installed answerer replies to them
// too.
int HostScriptBox(int buttons, int icon, const char *text) {
  // Both tables follow the order of ScriptBoxButtons and ScriptBoxIcon: buttons 2 with icon 1
  // gives MB_YESNO | MB_ICONWARNING.
  static const UINT kButtons[] = {MB_OK, MB_OKCANCEL, MB_YESNO, MB_RETRYCANCEL};
  static const UINT kIcons[] = {0, MB_ICONWARNING, MB_ICONQUESTION, MB_ICONERROR};
  HWND owner = GetMainWindow();
  if (owner) SetForegroundWindow(owner);
  // The masks keep the index inside the four entries; 5 picks entry 1.
  int r = SeamMessageBox(owner, text, GetMainWindowTitle(), kButtons[buttons & 3] | kIcons[icon & 3]);
  // Cancel, No and the 0 of a box that could not be shown all give 0.
  return r == IDOK || r == IDYES || r == IDRETRY;
}

void HostTraceBox(const char *text) { SeamMessageBox(GetMainWindow(), text, GetMainWindowTitle(), MB_OK | MB_ICONERROR); }

void HostClipboardText(const char *text) { ClipboardSetText(text); }

int32_t HostDeveloperOption(int option) {
  switch (option) {
    case DEV_REPORT_NO_VOICE: return GetReprotNoVoice();
    case DEV_REPORT_NO_PIC: return GetReprotNoPic();
    case DEV_LOG_NO_VOICE: return GetLogNoVoice();
    case DEV_LOG_NO_PIC: return GetLogNoPic();
    // An unknown option reads as off.
    default: return 0;
  }
}

void OpenDebugOutLog() {
  RunMessageBoxHook();
  ShellOpen("open", DebugLogPath());
}
