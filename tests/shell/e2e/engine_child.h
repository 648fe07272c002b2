// The engine program as the end-to-end tests run it: a child process started in a game
// folder, its main window, the message boxes it shows (read and answered the way a
// player would, so none stays over the picture) and its end.
#pragma once
#include <windows.h>

#include <string>

struct EngineChild {
  HANDLE process = nullptr;
  DWORD pid = 0;
  LARGE_INTEGER started = {};  // the performance counter just before the process was created
};

// Starts exe (a host path of the build tree) with the folder as its current folder.
bool StartChild(const char *exe, const std::string &folder, EngineChild *child);
// Waits at most ms for the end; true with the exit code when it ended.
bool WaitChild(const EngineChild &child, DWORD ms, DWORD *code);
void KillChild(const EngineChild &child);  // TerminateProcess, then waits for the end
void CloseChild(EngineChild *child);       // kills a child still running, frees the handle
double SecondsSince(const LARGE_INTEGER &start);

// The child's visible top-level window of that class, polled for at most ms.
HWND FindChildWindow(const EngineChild &child, const char *className, DWORD ms);

struct BoxSeen {
  HWND window = nullptr;
  std::string caption, text;  // Shift_JIS, as shown
};
// A message box of the child, polled for at most ms; its caption and text are read.
bool WaitForBox(const EngineChild &child, DWORD ms, BoxSeen *box);
// Presses the button (IDOK, IDYES, IDNO, IDCANCEL ...); true once the box has gone.
bool AnswerBox(const BoxSeen &box, int buttonId);
