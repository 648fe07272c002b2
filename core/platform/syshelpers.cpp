// System queries, dialog placement and the wait dialog.
#include "core/platform/syshelpers.h"

#include <imm.h>
#include <shlobj.h>

#include "core/platform/main_window.h"

static int g_isNt = -1;
static int g_isVista = -1;
static int g_hasCpuid = -1;
static int g_hasMmx = -1;
static int g_processorCount = -1;
static int g_mmxOverride = -1;
static int g_processorOverride = -1;
static HWND g_nameCacheDialog;

int GetAvailPhysMemory() {
  MEMORYSTATUS status;
  status.dwLength = sizeof status;
  GlobalMemoryStatus(&status);
  if (status.dwAvailPhys == 0xFFFFFFFFu) return 0x40000000;
  // The count is kept as a signed 32-bit value; anything above 2 GiB reads as 2 GiB - 1.
  return status.dwAvailPhys > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(status.dwAvailPhys);
}

int IsWindowsNt() {
  if (g_isNt < 0) g_isNt = (GetVersion() & 0x80000000u) ? 0 : 1;
  return g_isNt;
}

int IsVistaOrLater() {
  if (g_isVista < 0) {
    g_isVista = 0;
    if (IsWindowsNt()) {
      OSVERSIONINFOEXA info;
      ZeroMemory(&info, sizeof info);
      info.dwOSVersionInfoSize = sizeof info;
      if (GetVersionExA(reinterpret_cast<OSVERSIONINFOA *>(&info)) && info.dwPlatformId == VER_PLATFORM_WIN32_NT &&
          info.dwMajorVersion >= 6)
        g_isVista = 1;
    }
  }
  return g_isVista;
}

// CPUID exists when bit 21 (ID) of EFLAGS can be toggled.
static int HasCpuid() {
  if (g_hasCpuid < 0) {
    unsigned before, after;
    __asm__ volatile(
        "pushfl\n\tpopl %0\n\tmovl %0, %1\n\txorl $0x200000, %1\n\tpushl %1\n\tpopfl\n\t"
        "pushfl\n\tpopl %1\n\tpushl %0\n\tpopfl"
        : "=&r"(before), "=&r"(after)
        :
        : "cc");
    g_hasCpuid = ((before ^ after) & 0x200000u) ? 1 : 0;
  }
  return g_hasCpuid;
}

int HasMmx() {
  if (g_mmxOverride >= 0) return g_mmxOverride;
  if (g_hasMmx < 0) {
    g_hasMmx = 0;
    if (HasCpuid()) {
      unsigned a = 1, b, c, d;
      __asm__ volatile("cpuid" : "+a"(a), "=b"(b), "=c"(c), "=d"(d));
      g_hasMmx = (d >> 23) & 1u;
    }
  }
  return g_hasMmx;
}

void OverrideHasMmx(int value) { g_mmxOverride = value; }

int GetProcessorCount() {
  if (g_processorOverride >= 0) return g_processorOverride;
  if (g_processorCount < 0) {
    g_processorCount = 1;
    typedef void(WINAPI * NativeInfoFn)(LPSYSTEM_INFO);
    HMODULE kernel = LoadLibraryA("Kernel32.dll");
    if (kernel) {
      NativeInfoFn fn = reinterpret_cast<NativeInfoFn>(reinterpret_cast<void *>(GetProcAddress(kernel, "GetNativeSystemInfo")));
      if (fn) {
        SYSTEM_INFO info;
        fn(&info);
        g_processorCount = info.dwNumberOfProcessors > 0 ? static_cast<int>(info.dwNumberOfProcessors) : 1;
      }
      FreeLibrary(kernel);
    }
  }
  return g_processorCount;
}

void OverrideProcessorCount(int value) { g_processorOverride = value; }

int GetShellFolderPath(HWND owner, int folderId, char *out) {
  out[0] = 0;
  LPITEMIDLIST list = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(owner, folderId, &list)) || !list) return 0;
  int ok = SHGetPathFromIDListA(list, out) ? 1 : 0;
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
