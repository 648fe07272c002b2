// The input layer's entries for the engine: the window hook, start-up, the built-ins
// and the Caps Lock toggle behind a replaceable source (tests use a fake keyboard).
#pragma once
#include <windows.h>

struct CapsLockSource {
  int (*isOn)();
  void (*toggle)();  // one Caps Lock press and release
};
void SetCapsLockSource(const CapsLockSource *source);  // null: the system keyboard

int InputWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void InitInput();
void SetCapsLockState(int on);
void EnableMouseInput();   // also the input step of every script-state reset
void DisableMouseInput();  // queries report nothing, unless a system command is dispatched
void SetMousePosition(int x, int y);  // game coordinates; x = -10000 puts back the real position
void MoveMouseCursor(int x, int y);   // the same, and the system cursor moves there
int IsCursorInClient();
void RegisterInputBuiltins();
void InstallInputHooks();
