// Desktop wallpaper: through the shell's active-desktop object when the active desktop
// is on, else through the per-user desktop values and the system-parameters call.
#include <windows.h>
#include <wininet.h>  // must precede shlobj.h for the active-desktop declarations
#include <shlobj.h>

#include "core/platform/syshelpers.h"

// Sets the desktop wallpaper by one of two routes. SetWallpaper first tries the active desktop,
// whose helper returns 1 once it has taken the job, with its outcome in result: 0 done, 1 picture
// refused, 2 changes not applied. Only a return of 0 leads on to the registry route, so a failure
// on the first route is final.
static int SetWallpaperActiveDesktop(const char *path, int style, int *result) {
  IActiveDesktop *desktop = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ActiveDesktop, nullptr, CLSCTX_INPROC_SERVER, IID_IActiveDesktop,
                              reinterpret_cast<void **>(&desktop))) ||
      !desktop)
    return 0;
  COMPONENTSOPT options;
  ZeroMemory(&options, sizeof options);
  options.dwSize = sizeof options;
  int handled = 0;
  if (SUCCEEDED(desktop->GetDesktopItemOptions(&options, 0)) && options.fActiveDesktop) {
    handled = 1;
    WCHAR wide[260];
    MultiByteToWideChar(CP_ACP, 0, path, -1, wide, 260);
    // Keeps the text terminated even when the path does not fit in 260 characters.
    wide[259] = 0;
    if (SUCCEEDED(desktop->SetWallpaper(wide, 0))) {
      WALLPAPEROPT opt;
      opt.dwSize = sizeof opt;
      opt.dwStyle = style == 1 ? WPSTYLE_TILE : style == 2 ? WPSTYLE_STRETCH : WPSTYLE_CENTER;
      desktop->SetWallpaperOptions(&opt, 0);
      *result = SUCCEEDED(desktop->ApplyChanges(AD_APPLY_ALL)) ? 0 : 2;
    } else {
      *result = 1;
    }
  }
  desktop->Release();
  return handled;
}

int SetWallpaper(const char *path, int style) {
  int result = 0;
  if (SetWallpaperActiveDesktop(path, style, &result)) return result;
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return 3;
  // Style 1 gives tile "1" and stretch "0", style 2 gives "0" and "2", and other values give "0"
  // twice, which centres the picture.
  const char *tile = style == 1 ? "1" : "0";
  const char *stretch = style == 2 ? "2" : "0";
  // The 2 bytes are the digit and its terminator. Both values are written before
  // SystemParametersInfoA, which makes the desktop load the picture.
  RegSetValueExA(key, "TileWallpaper", 0, REG_SZ, reinterpret_cast<const BYTE *>(tile), 2);
  RegSetValueExA(key, "WallpaperStyle", 0, REG_SZ, reinterpret_cast<const BYTE *>(stretch), 2);
  RegCloseKey(key);
  if (!SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, const_cast<char *>(path), SPIF_UPDATEINIFILE)) return 4;
  return 0;
}
