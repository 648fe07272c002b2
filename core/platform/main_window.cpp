// The main window and its hook chain. Every hook sees every message (except WM_DESTROY);
// when any of them claims it the procedure returns the hook result, else the default.
#include "core/platform/main_window.h"

static HWND g_mainWindow;
static char g_titleBuffer[260];
static WindowHook g_hooks[WINDOW_HOOK_SLOTS];
static int g_hooksCleared;
static LRESULT g_hookResult;

void SetMainWindow(HWND window) { g_mainWindow = window; }
HWND GetMainWindow() { return g_mainWindow; }

const char *GetMainWindowTitle() {
  g_titleBuffer[0] = 0;
  if (g_mainWindow) GetWindowTextA(g_mainWindow, g_titleBuffer, sizeof g_titleBuffer);
  return g_titleBuffer;
}

int AddWindowHook(WindowHook hook) {
  if (!g_hooksCleared) {
    for (auto &h : g_hooks) h = nullptr;
    g_hooksCleared = 1;
  }
  int i = 0;
  for (; i < WINDOW_HOOK_SLOTS && g_hooks[i]; ++i)
    if (g_hooks[i] == hook) return 1;
  if (i == WINDOW_HOOK_SLOTS) return 1;
  g_hooks[i] = hook;
  return 0;
}

int RemoveWindowHook(WindowHook hook) {
  for (int i = 0; i < WINDOW_HOOK_SLOTS && g_hooks[i]; ++i) {
    if (g_hooks[i] != hook) continue;
    for (int k = i; k + 1 < WINDOW_HOOK_SLOTS; ++k) g_hooks[k] = g_hooks[k + 1];
    g_hooks[WINDOW_HOOK_SLOTS - 1] = nullptr;
    return 0;
  }
  return 1;
}

void SetHookResult(LRESULT value) { g_hookResult = value; }

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A message sent from inside a hook gets a result of its own.
  LRESULT saved = g_hookResult;
  g_hookResult = 0;
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    g_hookResult = saved;
    return 1;
  }
  int claimed = 0;
  for (int i = 0; i < WINDOW_HOOK_SLOTS && g_hooks[i]; ++i)
    claimed |= g_hooks[i](window, message, wParam, lParam);
  LRESULT result = claimed ? g_hookResult : DefWindowProcA(window, message, wParam, lParam);
  g_hookResult = saved;
  return result;
}

