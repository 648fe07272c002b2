// The shell's hook in the main window's hook chain, registered first by the start-up:
// closing the window with its question, the debugger's quit message, the frame's hit
// test, the start-up timer and the development status bar's size.
#pragma once
#include <windows.h>

enum {
  SHELL_STARTUP_TIMER = 0x10002,  // started by the start-up; its ticks are ignored
  MSG_DEBUGGER_QUIT = 0xA00B,
  SYSCMD_EXIT_DIALOG = 95,        // GUIEXITDLG: the script asks the player itself
};

// 1 claims the message (the default window procedure is not called).
int ShellWindowHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int IsCloseInProgress();  // the close question is open
