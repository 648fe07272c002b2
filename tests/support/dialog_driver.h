// The tests' dialog driver: finds a program's dialogs by caption, reads their texts,
// fills edit boxes, presses buttons and reads progress bars, from a thread of its own
// (or another process), as a user at the screen would.
#pragma once
#include <windows.h>
#include <string>

// The first visible top-level dialog with this caption, waiting up to ms; null when none.
HWND WaitForDialog(const char *caption, int ms);
std::string ControlText(HWND dialog, int id);  // Shift_JIS
void FillEdit(HWND dialog, int id, const char *text);
void PressButton(HWND dialog, int id);  // posted, as a click would be
int ProgressRange(HWND dialog, int id);  // the bar's upper limit
int ProgressPos(HWND dialog, int id);
// The text of a message box (its static text control).
std::string BoxText(HWND box);
