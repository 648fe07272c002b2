// Message boxes: format, box hook (error boxes), bring the main window forward,
// clipboard copy (error and warning boxes), then the box through the seam.
#include "core/platform/msgbox.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "core/platform/box_seam.h"
#include "core/platform/main_window.h"
#include "core/platform/program_variant.h"

static BoxCallback g_boxHook;
static BoxCallback g_abortHook;
static int g_clipboardAppend;

void SetMessageBoxHook(BoxCallback callback) { g_boxHook = callback; }
void RunMessageBoxHook() { if (g_boxHook) g_boxHook(); }
void SetAbortHook(BoxCallback callback) { g_abortHook = callback; }

static int PutClipboard(const char *text, size_t length) {
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, length + 1);
  if (!mem) return -1;
  char *p = static_cast<char *>(GlobalLock(mem));
  if (!p) { GlobalFree(mem); return -1; }
  memcpy(p, text, length);
  p[length] = 0;
  GlobalUnlock(mem);
  if (!OpenClipboard(GetActiveWindow())) { GlobalFree(mem); return -1; }
  EmptyClipboard();
  if (!SetClipboardData(CF_TEXT, mem)) { CloseClipboard(); GlobalFree(mem); return -1; }
  CloseClipboard();
  return 0;
}

int ClipboardSetText(const char *text) {
  int r = PutClipboard(text, strlen(text));
  if (r == 0) g_clipboardAppend = 1;
  return r;
}

int ClipboardPutMessage(const char *text) {
  int append = g_clipboardAppend;
  g_clipboardAppend = 0;
  size_t length = strlen(text);
  if (append && OpenClipboard(GetActiveWindow())) {
    char joined[4096];
    size_t have = 0;
    HANDLE h = GetClipboardData(CF_TEXT);
    const char *old = h ? static_cast<const char *>(GlobalLock(h)) : nullptr;
    if (old) {
      have = strlen(old);
      if (have + length < sizeof joined) memcpy(joined, old, have);
      GlobalUnlock(h);
    }
    CloseClipboard();
    if (old && have + length < sizeof joined) {
      memcpy(joined + have, text, length);
      return PutClipboard(joined, have + length);
    }
  }
  return PutClipboard(text, length);
}

enum BoxStyle { BOX_RETRY, BOX_ERROR, BOX_WARNING, BOX_INFO, BOX_YESNO };

static int ShowBox(BoxStyle style, const char *format, va_list args) {
  static const UINT kTypes[] = {MB_RETRYCANCEL | MB_ICONERROR | MB_TOPMOST, MB_OK | MB_ICONERROR | MB_TOPMOST,
                                MB_OK | MB_ICONWARNING | MB_TOPMOST, MB_OK | MB_TOPMOST,
                                MB_YESNO | MB_ICONQUESTION};
  char text[1024];
  vsnprintf(text, sizeof text, format, args);
  if (style == BOX_RETRY || style == BOX_ERROR) RunMessageBoxHook();
  HWND owner = IsInstallerProgram() ? nullptr : GetMainWindow();
  if (owner) SetForegroundWindow(owner);
  if (style <= BOX_WARNING) ClipboardPutMessage(text);
  const char *caption = IsInstallerProgram() ? "" : GetMainWindowTitle();
  return SeamMessageBox(owner, text, caption, kTypes[style]);
}

int ErrorRetryBox(const char *format, ...) {
  va_list a;
  va_start(a, format);
  int r = ShowBox(BOX_RETRY, format, a);
  va_end(a);
  if (r == IDRETRY) return IDRETRY;
  if (g_abortHook) g_abortHook();
  ExitProcess(static_cast<UINT>(-1));
}

#define DEFINE_BOX(fn, style, convert)             \
  int fn(const char *format, ...) {                \
    va_list a;                                     \
    va_start(a, format);                           \
    int r = ShowBox(style, format, a);             \
    va_end(a);                                     \
    (void)r;                                       \
    return convert;                                \
  }
DEFINE_BOX(ErrorBox, BOX_ERROR, IDOK)
DEFINE_BOX(WarningBox, BOX_WARNING, IDOK)
DEFINE_BOX(InfoBox, BOX_INFO, IDOK)
DEFINE_BOX(YesNoBox, BOX_YESNO, r == IDYES ? 1 : 0)
