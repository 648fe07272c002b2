// Drawing the presentation into a device context, and the main window's paint hook
// around it with the focus repaint of systems before Windows Vista.
#pragma once
#include <windows.h>

// The whole paint body into dc: white without a front buffer; otherwise the marked
// cells rescaled, the picture at its origin and the black borders around it.
void PaintPresentation(HDC dc);
int PaintHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam);  // never claims

enum { FOCUS_REPAINT_TIMER = 0x10000 };
