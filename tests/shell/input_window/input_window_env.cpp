// The input tests' window, fake Caps Lock and message helpers.
#include "tests/shell/input_window/input_window_env.h"

#include "core/interp/script_clock.h"
#include "core/platform/main_window.h"
#include "core/skip/skip_modes.h"
#include "graphics/presentation.h"
#include "shell/input_hooks.h"
#include "shell/input_state.h"

// Gives the input tests one real window and a known starting state. The window is made on first
// use and kept, so what one test leaves in it, in the engine's input state or in the thread's key
// state would reach the next without a reset. Send runs the window procedure before it returns,
// while posted messages wait in the queue until something pumps them.
int g_fakeCapsOn;
int g_fakeCapsToggles;

static int FakeCapsOn() { return g_fakeCapsOn; }
static void FakeCapsToggle() {
  g_fakeCapsOn = !g_fakeCapsOn;
  ++g_fakeCapsToggles;
}
static const CapsLockSource kFakeCaps = {FakeCapsOn, FakeCapsToggle};

HWND InputTestWindow() {
  static HWND window;
  if (window) return window;
  WNDCLASSA wc = {};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = MainWndProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = "DorvakInputTest";
  RegisterClassA(&wc);
  // Starts as the wanted client area and grows by the frame and caption, so the picture keeps its
  // full 640 x 480.
  RECT r = {0, 0, 640, 480};
  AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
  window = CreateWindowExA(0, wc.lpszClassName, "input", WS_OVERLAPPEDWINDOW, 40, 30, r.right - r.left,
                           r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  SetMainWindow(window);
  InstallInputHooks();  // the engine's input entries and the hook, as at start-up
  POINT centre = {320, 240};  // the real cursor over the picture, for the leave notices
  ClientToScreen(window, &centre);
  SetCursorPos(centre.x, centre.y);
  DrainTestMessages();
  return window;
}

void DrainTestMessages() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

void ResetInputForTest() {
  InputTestWindow();
  // Drained before the resets below: a message left by the last test may still change input state,
  // and the assignments then overwrite it.
  DrainTestMessages();
  SetCapsLockSource(&kFakeCaps);
  g_fakeCapsOn = g_fakeCapsToggles = 0;
  ResetPresentationForTests();
  SetScreenScale(640, 480, 1.0, 1.0);
  InitInput();
  InputState &s = Input();
  s.inputDisabled = 0;
  s.suppressMask = s.suppressCount = 0;
  s.lastClickTime = 0;
  s.mouseActive = 1;
  s.mouseInside = 0;
  s.capsMode = s.ctrlKeyDef = 0;
  s.snapCaps = 0;
  SetSpaceKeyRole(0);
  ClearSkipFlags();
  Clock().frameTime = 1000;
  BYTE keys[256] = {};
  SetKeyboardState(keys);  // the thread's own key state: no Shift held
  if (GetCapture()) ReleaseCapture();
  ClipCursor(nullptr);
}

// KeyDownBits(5, 1) gives 0x40000005: count 5 in the low word, bit 30 for a key already down.
LPARAM KeyDownBits(int repeat, int wasDown) { return LPARAM((repeat & 0xFFFF) | (wasDown ? 1u << 30 : 0)); }
LPARAM KeyUpBits() { return LPARAM(1u | 1u << 30 | 1u << 31); }
LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) { return SendMessageA(InputTestWindow(), message, wParam, lParam); }
// Masking keeps a negative x out of the y half: At(-1, 50) gives 0x0032FFFF.
LPARAM At(int x, int y) { return LPARAM(uint32_t(x & 0xFFFF) | uint32_t(y & 0xFFFF) << 16); }
