// The engine's main window as the input tests use it: one real window with the main
// window procedure and the input hook, the picture at 640 x 480 unscaled, a fake Caps
// Lock in place of the keyboard's, and senders of key and mouse messages.
#pragma once
#include <windows.h>

HWND InputTestWindow();  // made on the first call, kept for the whole process
void ResetInputForTest();  // input state, skip modes, frame clock, Caps Lock, layout
void DrainTestMessages();  // the test's own pump (the engine's ends on WM_QUIT)

// The fake Caps Lock: its toggle state and how often it was toggled.
extern int g_fakeCapsOn;
extern int g_fakeCapsToggles;

LPARAM KeyDownBits(int repeat, int wasDown);  // repeat count and the previous-state bit
LPARAM KeyUpBits();
LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam);
LPARAM At(int x, int y);  // the low and high 16 bits of a mouse message
