// The door to the display: enumerating its modes, testing and changing the mode, and
// the current folder the mode search keeps. Every change of the display goes through
// ApplyDisplayMode, which remembers that the display was changed; RestoreDisplayMode
// puts the registry's mode back, and runs at every end of the process. Tests install a
// fake layer with a mode list of their own (Xvfb has no real modes).
#pragma once
#include <stdint.h>

// The record fields named by DisplaySettings::fields (the DEVMODE bits).
enum : uint32_t {
  DISPLAY_FIELD_BITS = 0x00040000,
  DISPLAY_FIELD_WIDTH = 0x00080000,
  DISPLAY_FIELD_HEIGHT = 0x00100000,
  DISPLAY_FIELD_FREQUENCY = 0x00400000,
};
enum : uint32_t { DISPLAY_CHANGE_TEST = 0x2, DISPLAY_CHANGE_FULLSCREEN = 0x4 };
enum { DISPLAY_CHANGE_SUCCESSFUL = 0 };

struct DisplayModeInfo {
  int32_t width, height, bitsPerPixel, frequency;
};

struct DisplaySettings {
  int32_t width, height, bitsPerPixel, frequency;
  uint32_t fields;  // DISPLAY_FIELD_* of the filled members
};

struct DisplayLayer {
  int32_t (*enumMode)(int32_t index, DisplayModeInfo *out);  // 1 while index names a mode
  // A DISP_CHANGE result; a null record asks for the mode stored in the registry.
  int32_t (*changeMode)(const DisplaySettings *settings, uint32_t flags);
  int32_t (*getCurrentDirectory)(char *out, int32_t size);  // characters, 0 on failure
  void (*setCurrentDirectory)(const char *path);
};

// The real display (Win32), or a layer with no modes that refuses every change.
void SetDisplayLayer(const DisplayLayer &layer);
const DisplayLayer &GetDisplayLayer();

int32_t ApplyDisplayMode(const DisplaySettings *settings, uint32_t flags);  // also CDS_TEST
int32_t RestoreDisplayMode();   // the registry's mode when this process changed it; 0 else
int32_t ResetDisplayMode();     // the registry's mode in any case (leaving full screen)
int32_t IsDisplayModeChanged();  // 1 while a change of this process is in force
