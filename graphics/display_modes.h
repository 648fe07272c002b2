// Window and full-screen state: the design client size, the full-screen size settings
// and mode search by aspect class, the window frames of both modes, the entering and
// leaving sequences, the full-screen menu that hides itself, and the setters start-up
// and the settings dialogs configure it all with.
#pragma once
#include <stdint.h>

struct WinRect {
  int32_t left, top, right, bottom;
};

typedef void (*FullScreenCallback)(int32_t value);
typedef void (*ToggleOverride)();

struct DisplayModeState {
  int32_t fullScreen;
  int32_t designWidth, designHeight;
  int32_t fullWidthSetting, fullHeightSetting;  // 0: searched
  int32_t frameWidth, frameHeight;             // the full-screen frame size
  int32_t frequency, bitsPerPixel;
  int32_t aspectPreference;  // row of the preference table, 0 to 2
  int32_t wideMode;          // fallback search size: 0 none, 1 = 1024 x 576, 2 = 800 x 450
  int32_t scaleType;         // full-screen picture scaling, 0 to 4
  int32_t resizable;
  int32_t keepFullScreen;
  int32_t hotKey;
  FullScreenCallback fullScreenCallback;
  ToggleOverride toggleOverride, toggleOverrideWindowed;
  int32_t statusBarAllowance;
  int32_t menuWrapExtra;
  int32_t menuAutoHide, menuShown;
  int32_t menuBarHeight;
  WinRect windowedFrame, fullFrameWithMenu, fullFrameWithoutMenu;
  WinRect savedWindowRect;
  int32_t reentrancy;
  int32_t reapplyOnly;
  int32_t found;
  int32_t hookRegistered;
};

DisplayModeState &DisplayModes();
void ResetDisplayModesForTests();

// Aspect class of a size: width * 100 / height <= 135 gives 0 (4:3, 5:4), up to 174
// gives 1 (16:10), more gives 2 (16:9). A height of 0 or less counts as class 2.
int32_t AspectClassOf(int32_t width, int32_t height);

// The smallest mode of at least w x h (15 bits per pixel or more) in the first class
// of the preference row that has one; w or h when none (found := 0).
int32_t FindFullScreenWidth(int32_t w, int32_t h);
int32_t FindFullScreenHeight(int32_t w, int32_t h);
// The search with the WideMode fallback (1024 x 576 or 800 x 450 when nothing was found).
int32_t SearchFullScreenWidth(int32_t w, int32_t h);
int32_t SearchFullScreenHeight(int32_t w, int32_t h);
// The settings, searched first while 0; the frame size is not changed.
int32_t ChooseFullScreenWidth(int32_t w, int32_t h);
int32_t ChooseFullScreenHeight(int32_t w, int32_t h);

int32_t IsFullScreen();
int32_t GetMenuAutoHide();
int32_t IsAutoMenuShown();
void SetMenuAutoHide(int32_t flag);  // also hides the menu and clears the menu offset
void SetMenuBarHeight(int32_t height);

void SetFullScreenHotKey(int32_t key);
void SetFullScreenCallback(FullScreenCallback callback);
void SetAspectPreference(int32_t row);
void SetFullScreenWidth(int32_t width);
void SetFullScreenHeight(int32_t height);
void SetFullScreenFormat(int32_t frequency, int32_t bitsPerPixel);
void SetFullScreenScaleType(int32_t type);
void SetToggleOverride(ToggleOverride override);
void SetToggleOverrideWindowed(ToggleOverride override);
void SetWideMode(int32_t mode);
void SetResizableWindow(int32_t flag);
void SetKeepFullScreen(int32_t flag);

// The window side (display_window.cpp, screen_mode_change.cpp; Win32 only).
void ComputeWindowRects();
void ApplyWindowFrame();
void SetClientSize(int32_t width, int32_t height, int32_t statusBar);
void UpdateMenuHeightFromWorkArea();
void ShowAutoMenu(int32_t show);
void TrackCursorForMenu(int32_t x, int32_t y);
int32_t ChangeScreenMode(int32_t full);
void ChangeScreenModeUnlocked(int32_t full);
int32_t EnterFullScreen();
int32_t LeaveFullScreen(int32_t resetDisplay);
void ReapplyScreenMode();
void SaveTopWindowPlacements();
void RestoreTopWindowPlacements();
int32_t CountTopWindowPlacements();  // recorded by the last save (tests)
