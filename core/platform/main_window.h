// The engine's one top-level window: its handle and title, the class procedure that
// calls up to 256 registered hooks in order, and the message pump the interpreter
// drains once per tick.
#pragma once
#include <windows.h>

#include "core/platform/message_pump.h"

typedef int (*WindowHook)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

enum { WINDOW_HOOK_SLOTS = 256 };

void SetMainWindow(HWND window);
HWND GetMainWindow();
const char *GetMainWindowTitle();  // read into a static buffer at each call

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int AddWindowHook(WindowHook hook);     // 0 added; 1 already there or table full
int RemoveWindowHook(WindowHook hook);  // 0 removed; 1 not found
void SetHookResult(LRESULT value);
