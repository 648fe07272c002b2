// The interpreter's operating-system calls on Windows: multimedia timer and the
// engine's message boxes.
#include "core/platform/interp_host.h"

#include <stdlib.h>
#include <windows.h>

#include "core/platform/msgbox.h"

uint32_t HostSystemTime() { return timeGetTime(); }
void HostSleep(int ms) { Sleep(ms > 0 ? DWORD(ms) : 0); }
int HostRetryBox(const char *text) { return ErrorRetryBox("%s", text) == IDRETRY; }
void HostFatalBox(const char *text) {
  ErrorRetryBox("%s", text);
  ExitProcess(static_cast<UINT>(-1));
}
int HostYesNoBox(const char *text) { return YesNoBox("%s", text); }
void HostEndProcess(int code) {
  PostQuitMessage(code);
  ExitProcess(static_cast<UINT>(code));
}
void HostResetBoxCount() {}  // real boxes (and the scripted answerer) keep no process-wide count
