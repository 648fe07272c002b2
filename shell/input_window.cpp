// The input layer's window side: the main-window hook that feeds key and mouse messages
// into the input state, the Caps Lock toggle, the interpreter's input entries and the
// keyboard built-ins.
#include <windows.h>

#include "core/builtins/builtin_results.h"
#include "core/interp/builtin_table.h"
#include "core/interp/interp_hooks.h"
#include "core/interp/script_stack.h"
#include "core/config/config_keys.h"
#include "core/platform/main_window.h"
#include "graphics/presentation.h"
#include "shell/input_hooks.h"
#include "shell/input_state.h"

static CapsLockSource g_caps;

static int SystemCapsLockOn() { return (GetKeyState(VK_CAPITAL) & 1) ? 1 : 0; }
static void SystemCapsLockToggle() {
  keybd_event(VK_CAPITAL, 0x3A, KEYEVENTF_EXTENDEDKEY, 0);
  keybd_event(VK_CAPITAL, 0x3A, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
}
static const CapsLockSource kSystemCaps = {SystemCapsLockOn, SystemCapsLockToggle};

void SetCapsLockSource(const CapsLockSource *source) { g_caps = source ? *source : kSystemCaps; }

static int CapsOn() {
  if (!g_caps.isOn) g_caps = kSystemCaps;
  return g_caps.isOn();
}

void SetCapsLockState(int on) {
  if (CapsOn() != (on ? 1 : 0)) g_caps.toggle();
}

// Releases the three button codes and the capture; used when the mouse leaves the
// picture and when the focus moves away.
static void ReleaseButtons() {
  SetLogicalKey(-1, CODE_DECIDE, 0, 0);
  SetLogicalKey(-1, CODE_SKIP, 0, 0);
  SetLogicalKey(-1, CODE_CANCEL, 0, 0);
}

// Keeps the position of a mouse message; 0 when it lies outside the picture, which
// releases the buttons and the capture instead.
static int TakeMousePosition(HWND window, LPARAM lParam) {
  InputState &s = Input();
  int32_t x = int32_t(uint32_t(lParam) & 0xFFFF);
  int32_t y = int32_t((uint32_t(lParam) >> 16) & 0xFFFF);
  if (!IsInsideScreen(x, y)) {
    ReleaseButtons();
    if (GetCapture() == window) ReleaseCapture();
    return 0;
  }
  if (!s.mouseActive && (x != s.prevRawX || y != s.prevRawY)) {
    s.mouseActive = 1;
    s.mouseInside = 1;
  }
  s.prevRawX = x;
  s.prevRawY = y;
  if (s.mouseActive) {
    s.mouseX = s.realX = x;
    s.mouseY = s.realY = y;
  }
  return 1;
}

static int ButtonCode(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_LBUTTONUP: return CODE_DECIDE;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: case WM_RBUTTONUP: return CODE_CANCEL;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: case WM_MBUTTONUP: return CODE_SKIP;
  }
  return 0;
}


int InputWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  InputState &s = Input();
  switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InputFocusChange();
      // A capture or cursor confinement must not outlive the focus (after Alt+Tab the
      // other program's cursor would stay confined).
      if (GetCapture() == window) ReleaseCapture();
      ClipCursor(nullptr);
      return 0;
    case WM_KEYDOWN:
      InputKeyDown(int(wParam), GetKeyState(VK_SHIFT) < 0);
      return 0;
    case WM_KEYUP:
      InputKeyUp(int(wParam));
      return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      if (wParam == VK_MENU && s.keyboardCaptured) {
        SetHookResult(1);
        return 1;
      }
      return 0;
    case WM_MOUSEWHEEL:
      InputWheel(short(HIWORD(wParam)));
      return 0;
    case WM_MOUSEMOVE:
      s.mouseActive = 1;
      // A move over the picture means the mouse is inside until the leave notice asked
      // for here arrives (the mouse-active flag is already set by then, so the position
      // step alone would never mark it inside).
      if (TakeMousePosition(window, lParam)) {
        s.mouseInside = 1;
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, window, 0};
        TrackMouseEvent(&track);
      }
      return 0;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK:
      SetCapture(window);
      SetLogicalKey(-1, ButtonCode(message), 0, 1);
      InputClearPendingCommand();
      s.mouseActive = 1;
      TakeMousePosition(window, lParam);
      return 0;
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP:
      if (GetCapture() == window) ReleaseCapture();
      ClipCursor(nullptr);
      SetLogicalKey(-1, ButtonCode(message), 0, 0);
      TakeMousePosition(window, lParam);
      return 0;
    case WM_PARENTNOTIFY: {
      UINT event = LOWORD(wParam);
      int code = event == WM_LBUTTONDOWN ? CODE_DECIDE
                 : event == WM_RBUTTONDOWN ? CODE_CANCEL
                 : event == WM_MBUTTONDOWN ? CODE_SKIP : 0;
      if (code) {
        SetLogicalKey(-1, code, 0, 1);
        SetLogicalKey(-1, code, 0, 0);
        s.mouseActive = 1;
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      s.mouseInside = 0;
      return 0;
  }
  return 0;
}

void InitInput() {
  static int hooked;
  if (!hooked) hooked = AddWindowHook(InputWindowProc) == 0;
  ResetInputState();
}

void EnableMouseInput() { Input().inputDisabled = 0; }
void DisableMouseInput() { Input().inputDisabled = 1; }

void SetMousePosition(int x, int y) {
  InputState &s = Input();
  if (x == -10000) {
    s.mouseX = s.realX;
    s.mouseY = s.realY;
  } else {
    s.mouseX = PageToClientX(x);
    s.mouseY = PageToClientY(y);
  }
  s.snapMouseX = s.mouseX;
  s.snapMouseY = s.mouseY;
}

void MoveMouseCursor(int x, int y) {
  SetMousePosition(x, y);
  HWND window = GetMainWindow();
  if (!window) return;
  POINT p = {Input().mouseX, Input().mouseY};
  ClientToScreen(window, &p);
  SetCursorPos(p.x, p.y);
}

int IsCursorInClient() {
  if (!Input().mouseInside) return 0;
  HWND window = GetMainWindow();
  POINT p;
  if (!window || !GetCursorPos(&p) || !ScreenToClient(window, &p)) return 0;
  return IsInsideScreen(p.x, p.y) ? 1 : 0;
}

// System commands are queued and dispatched by the shell's command layer; until it
// joins, no command is ever being dispatched and none is pending.
static int DispatchingNothing() { return 0; }
static void NoPendingCommand() {}
static const InputEnv kEngineEnv = {CapsOn, DispatchingNothing, NoPendingCommand};

void InstallInputHooks() {
  SetInputEnv(&kEngineEnv);
  Input().capsMode = ConfigKeyInt(CFG_CAPSMODE);
  Input().ctrlKeyDef = ConfigKeyInt(CFG_CTRLKEYDEF);
  InputHooks &h = Hooks().input;
  h.snapshotInput = SnapshotInput;
  h.keyPressedRecently = KeyPressedRecently;
  h.keyHeld = KeyHeld;
  h.isCursorInClient = IsCursorInClient;
  h.enableMouseInput = EnableMouseInput;
  h.disableMouseInput = DisableMouseInput;
  h.isMouseInputDisabled = IsInputDisabled;
  h.setMousePosition = SetMousePosition;
  h.moveMouseCursor = MoveMouseCursor;
  h.isCapsSkip = IsCapsSkip;
  h.isCapsAuto = IsCapsAuto;
  h.setCapsLockState = SetCapsLockState;
  h.synthesizeSkipPress = SynthesizeSkipPress;
  InitInput();
}

static int KeybdDisable(const BuiltinCall &) {
  int was = Input().keyboardCaptured;
  Input().keyboardCaptured = 1;
  return PushedInt(was ? 0 : 1);
}
static int KeybdEnable(const BuiltinCall &) {
  InitInput();
  return PushedInt(0);
}
static int GetAsyncKey(const BuiltinCall &c) {
  int32_t vk = ArgInt(c, 0);
  vk = vk < 0 ? 0 : vk > 127 ? 127 : vk;
  return PushedInt(int32_t(short(GetAsyncKeyState(vk))));
}
static int KeyEventCount(const BuiltinCall &) { return PushedInt(Input().keyEvents); }
static int GetCapsStat(const BuiltinCall &) { return PushedInt(CapsOn()); }
static int SetCapsStat(const BuiltinCall &c) {
  SetCapsLockState(ArgInt(c, 0));
  return PushedInt(0);
}

static constexpr BuiltinEntry kInputBuiltins[] = {
    BUILTIN("keybd_disable", "", KeybdDisable),
    BUILTIN("keybd_enable", "", KeybdEnable),
    BUILTIN("get_async_key", "i", GetAsyncKey),
    BUILTIN("key_event_count", "", KeyEventCount),
    BUILTIN("get_caps_stat", "", GetCapsStat),
    BUILTIN("set_caps_stat", "i", SetCapsStat),
};

void RegisterInputBuiltins() {
  RegisterBuiltins(kInputBuiltins, int(sizeof kInputBuiltins / sizeof *kInputBuiltins));
}
