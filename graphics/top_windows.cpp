// The placements of the other visible top-level windows, recorded before the display
// changes and put back afterwards. A recorded handle is placed again only while it is
// still a window of the class it had: handles are reused once a window is gone.
#include <string.h>
#include <windows.h>

#include "graphics/display_modes.h"

// Records up to 100 visible, titled, unowned top-level windows and later puts them back.
// SaveTopWindowPlacements restarts the shared table and fills it through the EnumWindows callback;
// RestoreTopWindowPlacements walks the same table, so it acts on the latest save and does nothing
// before one.
enum { TOP_WINDOW_SLOTS = 100, NAME_BYTES = 128 };

struct TopWindowEntry {
  HWND window;
  int32_t minimisedByEngine;
  WINDOWPLACEMENT placement;
  char className[NAME_BYTES];
};

static TopWindowEntry g_entries[TOP_WINDOW_SLOTS];
static int32_t g_count;
static int32_t g_windows2000;

static int32_t IsWindows2000() {
  OSVERSIONINFOEXA ex = {};
  ex.dwOSVersionInfoSize = sizeof ex;
  if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA *>(&ex))) {
    // Retries with the smaller structure, for systems that reject the extended one.
    ex.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA *>(&ex))) return 0;
  }
  return ex.dwPlatformId == VER_PLATFORM_WIN32_NT && ex.dwMajorVersion == 5 && ex.dwMinorVersion == 0;
}

static BOOL CALLBACK SaveTopWindowProc(HWND w, LPARAM) {
  // Returning TRUE continues the enumeration, so skipped windows do not end it; once the table is
  // full the rest are passed over.
  if (g_count >= TOP_WINDOW_SLOTS || !IsWindowVisible(w) || GetWindow(w, GW_OWNER)) return TRUE;
  char title[NAME_BYTES] = "", cls[NAME_BYTES] = "";
  GetWindowTextA(w, title, sizeof title);
  GetClassNameA(w, cls, sizeof cls);
  if (!title[0] || strcmp(cls, "Progman") == 0) return TRUE;
  TopWindowEntry &e = g_entries[g_count];
  e.window = w;
  e.minimisedByEngine = 0;
  memset(&e.placement, 0, sizeof e.placement);
  // GetWindowPlacement requires the length to be set beforehand.
  e.placement.length = sizeof e.placement;
  GetWindowPlacement(w, &e.placement);
  memcpy(e.className, cls, sizeof cls);
  if (g_windows2000 && (lstrcmpiA(title, "MSN Messenger") == 0 || lstrcmpiA(cls, "IMWindowClass") == 0)) {
    // Posted after the placement was read, so the entry keeps the state from before the
    // minimising.
    PostMessageA(w, WM_SYSCOMMAND, SC_MINIMIZE, -1);
    e.minimisedByEngine = 1;
  }
  ++g_count;
  return TRUE;
}

void SaveTopWindowPlacements() {
  g_windows2000 = IsWindows2000();
  g_count = 0;
  EnumWindows(SaveTopWindowProc, 0);
}

void RestoreTopWindowPlacements() {
  for (int32_t i = 0; i < g_count; ++i) {
    TopWindowEntry &e = g_entries[i];
    char cls[NAME_BYTES] = "";
    if (!IsWindow(e.window) || !GetClassNameA(e.window, cls, sizeof cls) || strcmp(cls, e.className) != 0) continue;
    // Undone only for windows minimised here whose recorded state was not SW_MINIMIZE.
    if (e.minimisedByEngine && e.placement.showCmd != SW_MINIMIZE) PostMessageA(e.window, WM_SYSCOMMAND, SC_RESTORE, -1);
    SetWindowPlacement(e.window, &e.placement);
  }
}

int32_t CountTopWindowPlacements() { return g_count; }
