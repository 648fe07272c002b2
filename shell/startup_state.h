// What the start-up leaves for the rest of the shell: the development folders and
// editor, the status bar and the hidden menu, the full-screen state found at start, and
// the always-on-top setting with the operations the menus and the display layer use.
#pragma once
#include <stdint.h>
#include <windows.h>

enum { FAST_READ_FOLDER_BYTES = 512, EDITOR_COMMAND_BYTES = 260 };

struct StartupState {
  char fastReadFolder[FAST_READ_FOLDER_BYTES];  // development: the fast-read folder off the fixed disk
  char editorCommand[EDITOR_COMMAND_BYTES];     // "%fn%" and "%line%" template
  int32_t discardHddCache;                      // the user agreed to drop the archive cache after a crash
  HWND statusBarWindow;                         // development: the bar under the picture
  HMENU hiddenMenu;                             // CHUABLEMENU: the menu kept off the window
  int32_t startFullScreen;                      // WinStat at start, 0 when the position was rejected
  int32_t clientWidth, clientHeight;            // the design client size of the window
  int32_t topmost;                              // always on top (registry TOPMOST)
};

StartupState &Startup();

// Stores value unless it is -1, then puts the main window on top or not; returns the
// setting before. The display layer calls it with -1 when it leaves full screen.
int32_t SetTopmost(int32_t value);
int32_t GetTopmost();

// Registry SaveScreenpos (default 1): 0 opens the window at the system's default place
// and leaves full screen off after the initialisation run.
int32_t IsSaveScreenpos();
