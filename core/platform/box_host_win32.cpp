// The boxes' owner window and the CF_TEXT clipboard on Windows.
#include "core/platform/box_host.h"

#include <string.h>
#include <windows.h>

#include "core/platform/main_window.h"

// Gives the boxes the main window as owner and passes text through the CF_TEXT clipboard. A call
// that manages to open the clipboard closes it on every way out, since other programs cannot open
// it meanwhile.
void *BoxOwnerWindow() { return GetMainWindow(); }
const char *BoxOwnerTitle() { return GetMainWindowTitle(); }
void BringWindowForward(void *window) { SetForegroundWindow(static_cast<HWND>(window)); }

int ClipboardWrite(const char *text, size_t length) {
  // SetClipboardData needs movable memory; the extra byte holds the terminating zero.
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, length + 1);
  if (!mem) return -1;
  char *p = static_cast<char *>(GlobalLock(mem));
  if (!p) { GlobalFree(mem); return -1; }
  memcpy(p, text, length);
  p[length] = 0;
  GlobalUnlock(mem);
  if (!OpenClipboard(GetActiveWindow())) { GlobalFree(mem); return -1; }
  EmptyClipboard();
  // Once this succeeds the system owns the memory, so only the failure paths free it.
  if (!SetClipboardData(CF_TEXT, mem)) { CloseClipboard(); GlobalFree(mem); return -1; }
  CloseClipboard();
  return 0;
}

int ClipboardRead(char *out, size_t size) {
  if (!OpenClipboard(GetActiveWindow())) return -1;
  int length = -1;
  HANDLE h = GetClipboardData(CF_TEXT);
  const char *text = h ? static_cast<const char *>(GlobalLock(h)) : nullptr;
  if (text) {
    size_t n = strlen(text);
    // Strictly less leaves room for the zero: a size of 4 takes at most 3 characters.
    if (n < size) {
      memcpy(out, text, n + 1);
      length = static_cast<int>(n);
    }
    GlobalUnlock(h);
  }
  CloseClipboard();
  return length;
}
