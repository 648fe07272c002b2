// System helpers against what the (Wine) system itself reports.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include "core/platform/main_window.h"
#include "core/platform/syshelpers.h"

namespace {

// Compares the system helpers with what Win32 itself reports, with positions worked out from the
// screen size, or with fixed return codes. There is no fixture: tests create their own windows and
// dialogs. The MMX override, the hook table and the open dialog outlive a single call, so the
// tests that touch them put them back; the wallpaper test leaves its values in the registry.
TEST(SysHelpers, QueriesMatchTheSystem) {
  SYSTEM_INFO info;
  GetNativeSystemInfo(&info);
  EXPECT_EQ(GetProcessorCount(), static_cast<int>(info.dwNumberOfProcessors));
  EXPECT_EQ(GetProcessorCount(), GetProcessorCount());
  EXPECT_EQ(HasMmx(), 1);  // every i686 processor this runs on
  EXPECT_EQ(IsWindowsNt(), 1);
  OSVERSIONINFOA v = {sizeof v};
  GetVersionExA(&v);
  EXPECT_EQ(IsVistaOrLater(), v.dwMajorVersion >= 6 ? 1 : 0);
  EXPECT_GT(GetAvailPhysMemory(), 0);
  OverrideHasMmx(0);
  EXPECT_EQ(HasMmx(), 0);
  // -1 drops the override, so the next call reports the detected value again.
  OverrideHasMmx(-1);
  EXPECT_EQ(HasMmx(), 1);
  char path[260];
  EXPECT_EQ(GetShellFolderPath(nullptr, CSIDL_PERSONAL, path), 1);
  // More than 3 characters means a real folder and not just a drive root such as "C:\".
  EXPECT_GT(strlen(path), 3u);
}

// WS_POPUP has no frame, so the window rectangle is exactly w by h and the expected positions need
// no border allowance. The window stays hidden.
HWND Popup(int w, int h) {
  return CreateWindowExA(0, "STATIC", "", WS_POPUP, 10, 10, w, h, nullptr, nullptr, GetModuleHandleA(nullptr),
                         nullptr);
}

TEST(SysHelpers, CenteringAndClamping) {
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  HWND big = Popup(sw + 300, sh + 200);
  // Plain centring on the screen would put the corner at -150, -100; clamping has to bring it to
  // 0, 0.
  CenterWindowOn(big, nullptr);
  RECT r;
  GetWindowRect(big, &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  HWND owner = Popup(400, 300);
  SetWindowPos(owner, nullptr, 100, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  HWND small = Popup(100, 60);
  CenterWindowOn(small, owner);
  GetWindowRect(small, &r);
  EXPECT_EQ(r.left, 100 + (400 - 100) / 2);
  EXPECT_EQ(r.top, 50 + (300 - 60) / 2);
  // Reaching past the right edge moves back until the edges meet.
  SetWindowPos(owner, nullptr, sw - 150, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // Unclamped, left would be sw - 150 + 150 = sw, entirely off the screen, so the window must move
  // back by its full width of 100.
  CenterWindowOn(small, owner);
  GetWindowRect(small, &r);
  EXPECT_EQ(r.right, sw);
  DestroyWindow(big);
  DestroyWindow(owner);
  DestroyWindow(small);
}

TEST(SysHelpers, ImeFilterClaimsOnlyStatusNotices) {
  EXPECT_EQ(ImeNotifyFilter(nullptr, WM_IME_NOTIFY, 1, 0), 1);
  EXPECT_EQ(ImeNotifyFilter(nullptr, WM_IME_NOTIFY, 2, 0), 1);
  EXPECT_EQ(ImeNotifyFilter(nullptr, WM_IME_NOTIFY, 3, 0), 0);
  EXPECT_EQ(ImeNotifyFilter(nullptr, WM_KEYDOWN, 1, 0), 0);
  DisableIme();
  EXPECT_EQ(AddWindowHook(ImeNotifyFilter), 1);  // registered while the input method is off
  EnableIme();
  // 1 means there was nothing to remove: EnableIme has already taken the filter out.
  EXPECT_EQ(RemoveWindowHook(ImeNotifyFilter), 1);
}

TEST(SysHelpers, NameCacheDialogOpensOnceAndCloses) {
  // With no dialog open, closing reports 1; after a successful open it reports 0.
  EXPECT_EQ(CloseNameCacheDialog(), 1);
  EXPECT_EQ(OpenNameCacheDialog(nullptr, "NAMECACHE"), 0);
  HWND first = FindWindowA("#32770", "wait");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(OpenNameCacheDialog(nullptr, "NAMECACHE"), 0);  // the old one is closed first
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(CloseNameCacheDialog(), 0);
  EXPECT_EQ(FindWindowA("#32770", "wait"), nullptr);
  EXPECT_EQ(OpenNameCacheDialog(nullptr, "NOSUCHDIALOG"), -1);
}

TEST(SysHelpers, WallpaperStretchWithoutActiveDesktopWritesDesktopValues) {
  CoInitialize(nullptr);
  int r = SetWallpaper("C:\\windows\\nothing.bmp", 2);
  EXPECT_TRUE(r == 0 || r == 4) << r;  // Wine has no active desktop: the registry path
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_READ, &key), ERROR_SUCCESS);
  char value[8];
  DWORD n = sizeof value;
  ASSERT_EQ(RegQueryValueExA(key, "WallpaperStyle", nullptr, nullptr, reinterpret_cast<BYTE *>(value), &n), 0);
  EXPECT_STREQ(value, "2");
  // The query overwrites n with the number of bytes it read, so the full buffer size is set again
  // before the next one.
  n = sizeof value;
  ASSERT_EQ(RegQueryValueExA(key, "TileWallpaper", nullptr, nullptr, reinterpret_cast<BYTE *>(value), &n), 0);
  EXPECT_STREQ(value, "0");
  RegCloseKey(key);
  CoUninitialize();
}

}  // namespace
