// The window side of the mouse gestures and the cursor's visibility: the gesture hook
// for the hook chain, and the engine's entries for the cursor built-ins.
#pragma once
#include <windows.h>

int MouseGestureHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int IsCursorShown();  // 1 unless CursorHide put the invisible cursor in place
void CursorHide();
void CursorRestore();
// The gesture host on the main window and the cursor entries of the interpreter.
void InstallMouseGestureHooks();
