// Engine child processes of the end-to-end tests, their windows and their boxes.
#include "tests/shell/e2e/engine_child.h"

#include <string.h>

// Starts a program with CreateProcessA and keeps its handle, id and start counter in an
// EngineChild, which the later calls read. Windows are found by polling: EnumWindows hands
// top-level windows to MatchWindow, which filters by process id, visibility, class and, for boxes,
// a push button. WaitForBox stores the window handle and texts in a BoxSeen, and AnswerBox posts
// the button's command to that handle. CloseChild comes last, since it closes the process handle
// that waiting and killing need.
static std::string WindowsPath(const char *hostPath) {
  std::string p = hostPath[0] == '/' ? std::string("Z:") + hostPath : std::string(hostPath);
  for (char &c : p)
    if (c == '/') c = '\\';
  return p;
}

bool StartChild(const char *exe, const std::string &folder, EngineChild *child) {
  // The quotes keep a path with spaces in one piece, because the program name is taken from this
  // line: /b/my app.exe becomes "Z:\b\my app.exe".
  std::string line = "\"" + WindowsPath(exe) + "\"";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi;
  QueryPerformanceCounter(&child->started);
  if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi))
    return false;
  CloseHandle(pi.hThread);
  child->process = pi.hProcess;
  child->pid = pi.dwProcessId;
  return true;
}

bool WaitChild(const EngineChild &child, DWORD ms, DWORD *code) {
  // With ms 0 this is a plain poll. On false the exit code is left unset.
  if (!child.process || WaitForSingleObject(child.process, ms) != WAIT_OBJECT_0) return false;
  GetExitCodeProcess(child.process, code);
  return true;
}

void KillChild(const EngineChild &child) {
  if (!child.process) return;
  TerminateProcess(child.process, 0xDEADu);
  // TerminateProcess returns before the process is gone, so the end is awaited here, for at most
  // 10 seconds.
  WaitForSingleObject(child.process, 10000);
}

void CloseChild(EngineChild *child) {
  if (!child->process) return;
  DWORD code;
  if (!WaitChild(*child, 0, &code)) KillChild(*child);
  CloseHandle(child->process);
  // The null handle makes a second CloseChild return at once.
  child->process = nullptr;
}

double SecondsSince(const LARGE_INTEGER &start) {
  LARGE_INTEGER now, freq;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&freq);
  return double(now.QuadPart - start.QuadPart) / double(freq.QuadPart);
}

namespace {

struct WindowSearch {
  DWORD pid;
  const char *className;
  int withButton;  // only windows with a push button (a box, not a wait dialog)
  HWND found;
};

BOOL CALLBACK FindButton(HWND w, LPARAM param) {
  char name[32];
  if (GetClassNameA(w, name, sizeof name) && !lstrcmpiA(name, "Button")) {
    *reinterpret_cast<int *>(param) = 1;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK MatchWindow(HWND w, LPARAM param) {
  WindowSearch *s = reinterpret_cast<WindowSearch *>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  char name[64];
  // TRUE goes on to the next window; only a full match returns FALSE and ends the enumeration.
  if (pid != s->pid || !IsWindowVisible(w) || !GetClassNameA(w, name, sizeof name)) return TRUE;
  if (strcmp(name, s->className) != 0) return TRUE;
  int button = 0;
  if (s->withButton) EnumChildWindows(w, FindButton, reinterpret_cast<LPARAM>(&button));
  if (s->withButton && !button) return TRUE;
  s->found = w;
  return FALSE;
}

HWND FindNow(DWORD pid, const char *className, int withButton) {
  WindowSearch s = {pid, className, withButton, nullptr};
  // The result is not read, since EnumWindows also returns FALSE when the callback stops it; found
  // tells the outcome.
  EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

// The texts of a box's static controls (the icon's is empty), one after the other.
BOOL CALLBACK CollectText(HWND w, LPARAM param) {
  char name[32], text[2048];
  if (GetClassNameA(w, name, sizeof name) && !lstrcmpiA(name, "Static") && GetWindowTextA(w, text, sizeof text))
    *reinterpret_cast<std::string *>(param) += text;
  return TRUE;
}

}  // namespace

static HWND PollWindow(const EngineChild &child, const char *className, int withButton, DWORD ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    // Searching before the time check gives even ms 0 one look.
    if (HWND w = FindNow(child.pid, className, withButton)) return w;
    DWORD code;
    // The unsigned difference survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
    // A child that has ended stops the polling early.
    if (GetTickCount() - start >= ms || WaitChild(child, 0, &code)) return nullptr;
    Sleep(20);
  }
}

HWND FindChildWindow(const EngineChild &child, const char *className, DWORD ms) {
  return PollWindow(child, className, 0, ms);
}

bool WaitForBox(const EngineChild &child, DWORD ms, BoxSeen *box) {
  // #32770 is the system's dialog class, which message boxes share with other dialogs, hence the
  // button test.
  HWND w = PollWindow(child, "#32770", 1, ms);
  if (!w) return false;
  Sleep(100);  // let the box finish laying out its controls
  char caption[2048] = "";
  GetWindowTextA(w, caption, sizeof caption);
  box->window = w;
  box->caption = caption;
  box->text.clear();
  EnumChildWindows(w, CollectText, reinterpret_cast<LPARAM>(&box->text));
  return true;
}

bool AnswerBox(const BoxSeen &box, int buttonId) {
  PostMessageA(box.window, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box.window, buttonId)));
  // The box can take a few seconds under Wine to go away after its answer.
  for (DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(20))
    if (!IsWindow(box.window)) return true;
  return false;
}
