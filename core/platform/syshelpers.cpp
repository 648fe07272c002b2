// Dialog placement, special folders, the input method and the wait dialog.
#include "core/platform/syshelpers.h"

#include <imm.h>
#include <shlobj.h>

#include "core/platform/main_window.h"

// Helpers over Win32 windows, the shell and the input method. The wait dialog is tracked by one
// handle, which OpenNameCacheDialog sets and both CloseNameCacheDialog and the dialog procedure
// clear, so at most one is tracked at a time. DisableIme and EnableIme work as a pair through the
// main window's hook chain.
static HWND g_nameCacheDialog;

int GetShellFolderPath(HWND owner, int folderId, char *out) {
  out[0] = 0;
  LPITEMIDLIST list = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(owner, folderId, &list)) || !list) return 0;
  int ok = SHGetPathFromIDListA(list, out) ? 1 : 0;
  // The shell allocates the item list and the caller has to free it, whether or not the conversion
  // to a path worked.
  CoTaskMemFree(list);
  if (!ok) out[0] = 0;
  return ok;
}

static void ScreenSize(HWND window, int *width, int *height) {
  HDC dc = GetDC(window);
  *width = GetDeviceCaps(dc, HORZRES);
  *height = GetDeviceCaps(dc, VERTRES);
  ReleaseDC(window, dc);
}

void CenterWindowOn(HWND window, HWND other) {
  if (!other) other = GetDesktopWindow();
  RECT w, o;
  GetWindowRect(window, &w);
  GetWindowRect(other, &o);
  int width = w.right - w.left, height = w.bottom - w.top;
  // Half of the size difference is added to the other window's edge: a 300-wide window over one
  // that spans 100 to 900 gets x = 100 + (800 - 300) / 2 = 350. The difference is negative when
  // the window is the larger one.
  int x = o.left + ((o.right - o.left) - width) / 2;
  int y = o.top + ((o.bottom - o.top) - height) / 2;
  int sw, sh;
  ScreenSize(window, &sw, &sh);
  if (x < 0) x = 0;
  else if (x + width > sw) x = sw - width;
  if (y < 0) y = 0;
  else if (y + height > sh) y = sh - height;
  // A window wider or taller than the screen starts at its left or top edge.
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CenterWindowOnScreen(HWND window) {
  RECT w;
  GetWindowRect(window, &w);
  int sw, sh;
  ScreenSize(window, &sw, &sh);
  int x = (sw - (w.right - w.left)) / 2, y = (sh - (w.bottom - w.top)) / 2;
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Claims the notices that the input method's status window opens or closes, so MainWndProc returns
// the hook result instead of passing them to the default procedure.
int ImeNotifyFilter(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return message == WM_IME_NOTIFY && (wParam == IMN_CLOSESTATUSWINDOW || wParam == IMN_OPENSTATUSWINDOW);
}

void DisableIme() {
  HWND window = GetMainWindow();
  if (window) {
    HIMC context = ImmGetContext(window);
    if (context) {
      ImmSetOpenStatus(context, FALSE);
      ImmReleaseContext(window, context);
    }
  }
  // Added even when there is no main window yet. AddWindowHook refuses duplicates, so repeated
  // calls leave one entry and a single EnableIme removes it.
  AddWindowHook(ImeNotifyFilter);
}

void EnableIme() {
  RemoveWindowHook(ImeNotifyFilter);
  HWND window = GetMainWindow();
  if (window) {
    HIMC context = ImmGetContext(window);
    if (context) {
      ImmSetOpenStatus(context, TRUE);
      ImmReleaseContext(window, context);
    }
  }
}

INT_PTR CALLBACK NameCacheDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      CenterWindowOnScreen(dialog);
      return TRUE;
    case WM_COMMAND:
      DestroyWindow(dialog);
      // DestroyWindow has made the handle invalid; clearing it makes a later CloseNameCacheDialog
      // return 1 instead of destroying the window twice.
      if (dialog == g_nameCacheDialog) g_nameCacheDialog = nullptr;
      return TRUE;
    default:
      return FALSE;
  }
}

int OpenNameCacheDialog(HWND owner, const char *templateName) {
  if (g_nameCacheDialog) CloseNameCacheDialog();
  g_nameCacheDialog = CreateDialogParamA(GetModuleHandleA(nullptr), templateName, owner, NameCacheDlgProc, 0);
  if (!g_nameCacheDialog) return -1;
  ShowWindow(g_nameCacheDialog, SW_SHOW);
  // Lets the new dialog handle its queued messages, painting included, before the caller starts
  // its long work. A quit message found here ends the process.
  PumpMessages();
  return 0;
}

int CloseNameCacheDialog() {
  if (!g_nameCacheDialog) return 1;
  DestroyWindow(g_nameCacheDialog);
  g_nameCacheDialog = nullptr;
  PumpMessages();
  return 0;
}
