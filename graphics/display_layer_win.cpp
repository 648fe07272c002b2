// The real display behind the display layer: EnumDisplaySettingsA and
// ChangeDisplaySettingsA with a 148-byte DEVMODE, and the current folder.
#include <string.h>
#include <windows.h>

#include "graphics/display_hooks.h"
#include "graphics/display_layer.h"

static void EmptyRecord(DEVMODEA *dm) {
  memset(dm, 0, sizeof *dm);
  dm->dmSize = 148;  // the basic record without the extension of later systems
}

static int32_t EnumModeWin(int32_t index, DisplayModeInfo *out) {
  DEVMODEA dm;
  EmptyRecord(&dm);
  if (!EnumDisplaySettingsA(nullptr, DWORD(index), &dm)) return 0;
  *out = DisplayModeInfo{int32_t(dm.dmPelsWidth), int32_t(dm.dmPelsHeight), int32_t(dm.dmBitsPerPel),
                         int32_t(dm.dmDisplayFrequency)};
  return 1;
}

static int32_t ChangeModeWin(const DisplaySettings *s, uint32_t flags) {
  if (!s) return ChangeDisplaySettingsA(nullptr, flags);
  DEVMODEA dm;
  EmptyRecord(&dm);
  dm.dmPelsWidth = DWORD(s->width);
  dm.dmPelsHeight = DWORD(s->height);
  dm.dmBitsPerPel = DWORD(s->bitsPerPixel);
  dm.dmDisplayFrequency = DWORD(s->frequency);
  dm.dmFields = s->fields;
  return ChangeDisplaySettingsA(&dm, flags);
}

static int32_t GetDirWin(char *out, int32_t size) { return int32_t(GetCurrentDirectoryA(DWORD(size), out)); }
static void SetDirWin(const char *path) { SetCurrentDirectoryA(path); }

void UseRealDisplayLayer() { SetDisplayLayer(DisplayLayer{EnumModeWin, ChangeModeWin, GetDirWin, SetDirWin}); }
