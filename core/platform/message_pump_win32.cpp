// The Win32 message pump: translate every message, dispatch those below 0xC000
// (registered messages are dropped, except in the setup program, which dispatches all).
#include "core/platform/message_pump.h"

#include <windows.h>

#include "core/platform/process_exit.h"
#include "core/platform/program_variant.h"

int PumpMessages() {
  MSG msg;
  int count = 0;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ++count;
    if (msg.message == WM_QUIT) EndProcessNow(static_cast<int>(msg.wParam));
    TranslateMessage(&msg);
    // Registered messages (0xC000 and above) are dropped, except in the setup program.
    if (msg.message < 0xC000 || IsInstallerProgram()) DispatchMessageA(&msg);
  }
  return count;
}

void ServeSentMessages() {
  MSG m;
  PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

void WaitServingSentMessages(uint32_t ms) {
  DWORD start = GetTickCount();
  for (;;) {
    ServeSentMessages();
    DWORD spent = GetTickCount() - start;
    if (spent >= ms) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - spent, QS_SENDMESSAGE);
  }
}
