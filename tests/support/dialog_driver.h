// The tests' dialog driver: finds a program's dialogs by caption, reads their texts,
// fills edit boxes, presses buttons and reads progress bars, from a thread of its own
// (or another process), as a user at the screen would.
#pragma once
#include <windows.h>
#include <string>

// The first visible top-level dialog with this caption (of that process, when
// process is not 0), waiting up to ms; null when none.
HWND WaitForDialog(const char *caption, int ms, unsigned long process = 0);
// The first visible dialog owned by owner (such as a box or browser it opened).
HWND WaitForOwnedDialog(HWND owner, int ms);
// true once the window is gone or hidden, waiting up to ms.
bool WaitForClose(HWND window, int ms);
std::string ControlText(HWND dialog, int id);  // Shift_JIS
void FillEdit(HWND dialog, int id, const char *text);
void PressButton(HWND dialog, int id);  // posted, as a click would be
bool IsChecked(HWND dialog, int id);    // a check box
int ProgressRange(HWND dialog, int id);  // the bar's upper limit
int ProgressPos(HWND dialog, int id);
// The text of a message box (its static text control).
std::string BoxText(HWND box);
// The shell's folder browser (a dialog of this process): selects the folder at path
// in its tree; false when the tree did not come to show it. SelectedTreeText gives the
// label of the tree item now selected.
bool SelectBrowseFolder(HWND browser, const char *path);
std::string SelectedTreeText(HWND dialog);
