// The window side of the mouse gestures and the cursor: the gesture hook that records
// button events with capture and confinement to the picture, the system cursor in game
// coordinates, and hiding the cursor behind the "NO_CURSOR" cursor.
#include <windows.h>

#include "core/config/config_keys.h"
#include "core/interp/interp_hooks.h"
#include "core/platform/main_window.h"
#include "graphics/presentation.h"
#include "shell/input_state.h"
#include "shell/mouse_gesture_hooks.h"
#include "shell/mouse_gestures.h"

static HCURSOR g_noCursor;
static HCURSOR g_replaced;
static int g_hidden;

// The engine's own invisible cursor; a blank one made here when the resource is missing.
static HCURSOR NoCursor() {
  if (g_noCursor) return g_noCursor;
  g_noCursor = LoadCursorA(GetModuleHandleA(nullptr), "NO_CURSOR");
  if (!g_noCursor) {
    int w = GetSystemMetrics(SM_CXCURSOR), h = GetSystemMetrics(SM_CYCURSOR);
    if (w <= 0 || w > 256) w = 32;
    if (h <= 0 || h > 256) h = 32;
    static BYTE andMask[256 * 256 / 8], xorMask[256 * 256 / 8];
    FillMemory(andMask, sizeof andMask, 0xFF);
    g_noCursor = CreateCursor(GetModuleHandleA(nullptr), 0, 0, w, h, andMask, xorMask);
  }
  return g_noCursor;
}

int IsCursorShown() { return g_hidden ? 0 : 1; }

void CursorHide() {
  if (g_hidden) return;
  g_replaced = SetCursor(NoCursor());
  g_hidden = 1;
}

void CursorRestore() {
  if (!g_hidden) return;
  SetCursor(g_replaced);
  g_replaced = nullptr;
  g_hidden = 0;
}

// While hidden the window keeps the invisible cursor over its client area (the class
// cursor would come back with the next mouse move otherwise).
static int HiddenCursorHook(HWND, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_SETCURSOR || !g_hidden || LOWORD(lParam) != HTCLIENT) return 0;
  SetCursor(NoCursor());
  SetHookResult(TRUE);
  return 1;
}

// Confines the cursor to the picture on the screen.
static void CaptureAndConfine(HWND window) {
  SetCapture(window);
  POINT origin = {PageToClientX(0), PageToClientY(0)};
  ClientToScreen(window, &origin);
  int32_t w = PageToClientX(GetClientWidth() - 1) - PageToClientX(0);
  int32_t h = PageToClientY(GetClientHeight() - 1) - PageToClientY(0);
  RECT r = {origin.x, origin.y, origin.x + w, origin.y + h};
  ClipCursor(&r);
}

static void LetGo(HWND window) {
  if (GetCapture() == window) ReleaseCapture();
  ClipCursor(nullptr);
}

static void Press(HWND window, int button, int doubleClick, LPARAM lParam) {
  CaptureAndConfine(window);
  int32_t x = ClientToPageX(short(LOWORD(lParam))), y = ClientToPageY(short(HIWORD(lParam)));
  if (GestureButtonDown(button, doubleClick, x, y) && GetCapture() == window) ReleaseCapture();
}

int MouseGestureHook(HWND window, UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN: Press(window, GESTURE_LEFT, 0, lParam); break;
    case WM_LBUTTONDBLCLK: Press(window, GESTURE_LEFT, 1, lParam); break;
    case WM_RBUTTONDOWN: Press(window, GESTURE_RIGHT, 0, lParam); break;
    case WM_RBUTTONDBLCLK: Press(window, GESTURE_RIGHT, 1, lParam); break;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: CaptureAndConfine(window); break;
    case WM_LBUTTONUP: LetGo(window); GestureButtonUp(GESTURE_LEFT); break;
    case WM_RBUTTONUP: LetGo(window); GestureButtonUp(GESTURE_RIGHT); break;
    case WM_MBUTTONUP: LetGo(window); break;
    case WM_MOUSEMOVE: break;
    default: return 0;
  }
  if (g_hidden) SetCursor(NoCursor());
  return 0;
}

static void Attach() { AddWindowHook(MouseGestureHook); }
static void Detach() {
  RemoveWindowHook(MouseGestureHook);
  if (HWND window = GetMainWindow()) LetGo(window);
  else ClipCursor(nullptr);
}

static void SystemCursor(int32_t *x, int32_t *y) {
  POINT p;
  HWND window = GetMainWindow();
  if (!window || !GetCursorPos(&p) || !ScreenToClient(window, &p)) {
    *x = MouseGameX();
    *y = MouseGameY();
    return;
  }
  *x = ClientToPageX(p.x);
  *y = ClientToPageY(p.y);
}

static const GestureHost kWindowHost = {Attach, Detach, SystemCursor};

void InstallMouseGestureHooks() {
  SetGestureHost(&kWindowHost);
  InputHooks &in = Hooks().input;
  in.isCursorShown = IsCursorShown;
  in.cursorHide = CursorHide;
  in.cursorRestore = CursorRestore;
  AddWindowHook(HiddenCursorHook);
}
