// The main window's hook for the window as a frame: mode toggles (Alt+Enter, the hot
// key, minimising or maximising, losing focus in full screen, display changes, suspend
// requests), the size lock of both modes, the minimum size and the layout on WM_SIZE.
#pragma once
#include <stdint.h>
#include <windows.h>

int WindowModeHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void ToggleScreenMode(int32_t full);  // debounced; through the toggle override when set
void ResetToggleTimeForTests();
