// The display modes on a real window under Xvfb: entering and leaving full screen
// through a fake mode list and through the real calls, refused and nested changes,
// Alt+Enter and its debounce, minimising and maximising, the minimum size, the size
// lock, the windowed layout, other windows' placements and hostile display built-ins.
#include <gtest/gtest.h>
#include <math.h>
#include <windows.h>

#include "core/platform/main_window.h"
#include "fake_display.h"
#include "graphics/display_hooks.h"
#include "graphics/display_modes.h"
#include "graphics/picture_layout.h"
#include "graphics/presentation.h"
#include "graphics/presentation_hooks.h"
#include "graphics/window_mode_hook.h"

namespace {

const DWORD kStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

RECT WindowRect(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  return r;
}

bool SameRect(const RECT &a, const RECT &b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
bool SameRect(const RECT &a, const WinRect &b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

HWND MakeWindow(const char *cls, const char *title, DWORD style, int x, int y, int w, int h) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = MainWndProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = cls;
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, cls, title, style, x, y, w, h, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  return window;
}

// The test's own pump: the engine's ends the process on the quit message that the
// main window procedure posts when a test's window is destroyed.
void Pump() {
  for (int i = 0; i < 5; ++i) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    Sleep(5);
  }
}

class Display : public ::testing::Test {
 protected:
  HWND window = nullptr;
  PageRecord *front = nullptr;
  RECT start{};
  void SetUp() override {
    ResetDisplayModesForTests();
    ResetPresentationForTests();
    ResetToggleTimeForTests();
    ResetLastWindowedLayout();
    InstallFakeDisplay();
    Fake().modes = {{640, 480, 32, 60}, {800, 600, 32, 60}, {1024, 768, 32, 60}};
    window = MakeWindow("DorvakDisplayTest", "display", kStyle, 60, 40, 300, 200);
    ASSERT_NE(window, nullptr);
    SetMainWindow(window);
    InstallPresentationHooks();
    front = CreatePage24Clear(800, 600, 1);
    SetFrontBuffer(front);
    SetClientSize(800, 600, 0);
    ApplyWindowFrame();  // the size lock gives the window its design client size
    Pump();
    start = WindowRect(window);
  }
  void TearDown() override {
    DisplayModes().fullScreen = 0;
    SetMenuAutoHide(0);
    SetFrontBuffer(nullptr);
    ReleasePage(front, 1);
    RemoveWindowHook(WindowModeHook);
    SetMainWindow(nullptr);
    DestroyWindow(window);
    Pump();
    SetPresentationWindow(PresentationWindow{});
  }
  RECT Client() {
    RECT r;
    GetClientRect(window, &r);
    return r;
  }
};

TEST_F(Display, WindowHasTheDesignClientSizeAndTheMinimumTrackingSize) {
  RECT c = Client();
  EXPECT_EQ(c.right, 800);
  EXPECT_EQ(c.bottom, 600);
  EXPECT_EQ(DisplayModes().frameWidth, 800);  // found in the 4:3 list
  MINMAXINFO info = {};
  SendMessageA(window, WM_GETMINMAXINFO, 0, LPARAM(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 560);
  EXPECT_EQ(info.ptMinTrackSize.y, 440);
  DisplayModes().designWidth = 1280;
  DisplayModes().designHeight = 720;
  SendMessageA(window, WM_GETMINMAXINFO, 0, LPARAM(&info));
  EXPECT_EQ(info.ptMinTrackSize.y, 340);
}

int MenuBarHeight(HWND w) {
  MENUBARINFO bar = {};
  bar.cbSize = sizeof bar;
  return GetMenuBarInfo(w, OBJID_MENU, 0, &bar) ? bar.rcBar.bottom - bar.rcBar.top : 0;
}

// The frame around the design client size, for a fixed and a thick frame, without a
// menu, with a menu bar of one line and with one that wraps into two lines: the window
// is made as start-up makes it, then SetClientSize and the frame move size it.
TEST_F(Display, EveryFrameAndMenuBarGivesExactlyTheDesignClientSize) {
  struct Case {
    const char *name;
    DWORD style;
    int lines;  // menu-bar lines at the design width; 0 = no menu
  };
  const Case cases[] = {
      {"fixed, no menu", kStyle, 0},          {"fixed, one line", kStyle, 1},
      {"fixed, wrapped menu", kStyle, 2},     {"thick, no menu", kStyle | WS_THICKFRAME, 0},
      {"thick, one line", kStyle | WS_THICKFRAME, 1}, {"thick, wrapped menu", kStyle | WS_THICKFRAME, 2},
  };
  const int W = 640, H = 480;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    RECT frame = {0, 0, W, H};
    AdjustWindowRect(&frame, c.style, c.lines > 0);
    HWND w = MakeWindow("DorvakFrameTest", "frame", c.style, 30, 30, frame.right - frame.left,
                        frame.bottom - frame.top);
    ASSERT_NE(w, nullptr);
    if (c.lines) {
      // Entries are added until the bar takes the lines the case asks for.
      HMENU menu = CreateMenu();
      SetMenu(w, menu);
      for (int i = 0; i < 40 && (i < 2 || (c.lines > 1 && MenuBarHeight(w) <= GetSystemMetrics(SM_CYMENU))); ++i) {
        AppendMenuA(menu, MF_STRING, 100 + i, "Entry");
        DrawMenuBar(w);
      }
      const int height = MenuBarHeight(w);
      EXPECT_EQ(height > GetSystemMetrics(SM_CYMENU), c.lines > 1) << "bar height " << height;
      EXPECT_LE(height, 2 * GetSystemMetrics(SM_CYMENU));
    }
    Pump();
    SetMainWindow(w);
    SetResizableWindow((c.style & WS_THICKFRAME) != 0);
    SetClientSize(W, H, 0);
    ApplyWindowFrame();
    Pump();
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(client.right, W);
    EXPECT_EQ(client.bottom, H);
    SetMainWindow(window);
    DestroyWindow(w);
    Pump();
  }
  SetResizableWindow(0);
}

TEST_F(Display, EnteringAndLeavingFullScreenThroughTheModeChain) {
  DisplayModes().frameWidth = 1024;
  DisplayModes().frameHeight = 768;
  DisplayModes().fullWidthSetting = 1024;
  DisplayModes().fullHeightSetting = 768;
  EXPECT_EQ(ChangeScreenMode(1), 0);
  EXPECT_EQ(IsFullScreen(), 1);
  EXPECT_EQ(GetMenuAutoHide(), 1);
  ASSERT_GE(Fake().calls.size(), 2u);
  EXPECT_EQ(Fake().calls[0], "test 1024x768x24@0");  // no depth configured: 24 bits first
  EXPECT_EQ(Fake().calls[1], "test 1024x768x32@0");
  EXPECT_EQ(Fake().calls[2], "set 1024x768x32@0");
  EXPECT_TRUE(SameRect(WindowRect(window), DisplayModes().fullFrameWithoutMenu));
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  EXPECT_EQ(origin.x, 0);  // the client area covers the screen from its top-left corner
  EXPECT_EQ(origin.y, 0);
  // Type 0 in a 1024 x 768 frame: 1:1 at (112, 84).
  EXPECT_EQ(Presentation().offsetX, 112);
  EXPECT_EQ(Presentation().offsetY, 84);
  // Asking again changes nothing and moves nothing.
  Fake().calls.clear();
  RECT full = WindowRect(window);
  EXPECT_EQ(ChangeScreenMode(1), 0);
  EXPECT_TRUE(Fake().calls.empty());
  EXPECT_TRUE(SameRect(WindowRect(window), full));
  // The hidden menu comes down at y <= 3 and goes up again below its bar.
  TrackCursorForMenu(0, 4);
  EXPECT_EQ(IsAutoMenuShown(), 0);
  TrackCursorForMenu(0, 3);
  EXPECT_EQ(IsAutoMenuShown(), 1);
  EXPECT_EQ(Presentation().menuOffset, DisplayModes().menuBarHeight);
  EXPECT_TRUE(SameRect(WindowRect(window), DisplayModes().fullFrameWithMenu));
  TrackCursorForMenu(0, DisplayModes().menuBarHeight + 1);
  EXPECT_EQ(IsAutoMenuShown(), 0);

  EXPECT_EQ(ChangeScreenMode(0), 0);
  EXPECT_EQ(IsFullScreen(), 0);
  EXPECT_EQ(GetMenuAutoHide(), 0);
  EXPECT_EQ(Fake().calls.back(), "reset");
  EXPECT_EQ(IsDisplayModeChanged(), 0);
  EXPECT_TRUE(SameRect(WindowRect(window), start));
  EXPECT_EQ(DWORD(GetWindowLongA(window, GWL_STYLE)) & kStyle, kStyle);
  EXPECT_EQ(Presentation().offsetX, 0);
  EXPECT_EQ(Presentation().scaleX, 1.0);
}

TEST_F(Display, EveryRefusedModeLeavesTheWindowWhereItWas) {
  Fake().refuseAll = 1;
  SetFullScreenFormat(0, 16);
  EXPECT_EQ(ChangeScreenMode(1), 0);
  EXPECT_EQ(IsFullScreen(), 0);
  EXPECT_EQ(IsDisplayModeChanged(), 0);
  EXPECT_TRUE(SameRect(WindowRect(window), start));
  // The configured depth, then 24, 32 and 16 bits, then the size alone: each only tested.
  ASSERT_EQ(Fake().calls.size(), 5u);
  EXPECT_EQ(Fake().calls[0], "test 800x600x16@0");
  EXPECT_EQ(Fake().calls[4], "test 800x600x0@0");
}

TEST_F(Display, NestedChangesAreRefused) {
  DisplayModes().reentrancy = 1;
  EXPECT_EQ(ChangeScreenMode(1), 1);
  EXPECT_EQ(IsFullScreen(), 0);
  EXPECT_TRUE(Fake().calls.empty());
  SendMessageA(window, WM_SYSKEYDOWN, VK_RETURN, 0);  // a toggle during a change is dropped
  EXPECT_EQ(IsFullScreen(), 0);
  DisplayModes().reentrancy = 0;
}

TEST_F(Display, AltEnterTwiceWithinASecondSwitchesOnce) {
  SendMessageA(window, WM_SYSKEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(IsFullScreen(), 1);
  SendMessageA(window, WM_SYSKEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(IsFullScreen(), 1);
  ResetToggleTimeForTests();
  SendMessageA(window, WM_KEYDOWN, VK_F4, 0);  // the hot key leaves again
  EXPECT_EQ(IsFullScreen(), 0);
  EXPECT_TRUE(SameRect(WindowRect(window), start));
}

int g_overrides;
TEST_F(Display, AToggleOverrideReplacesTheChange) {
  g_overrides = 0;
  SetToggleOverrideWindowed([] { ++g_overrides; });
  SendMessageA(window, WM_SYSKEYDOWN, VK_RETURN, 0);
  SetToggleOverrideWindowed(nullptr);
  EXPECT_EQ(g_overrides, 1);
  EXPECT_EQ(IsFullScreen(), 0);
}

TEST_F(Display, MaximisingEntersFullScreenAndMinimisingLeavesIt) {
  ShowWindow(window, SW_MAXIMIZE);
  Pump();
  EXPECT_EQ(IsFullScreen(), 1);
  ResetToggleTimeForTests();
  ShowWindow(window, SW_MINIMIZE);
  Pump();
  EXPECT_EQ(IsFullScreen(), 0);
  ShowWindow(window, SW_RESTORE);
  Pump();
}

TEST_F(Display, ResizableWindowSnapsBackNearItsFrameAndScalesBeyond) {
  SetResizableWindow(1);
  const int fw = DisplayModes().windowedFrame.right - DisplayModes().windowedFrame.left;
  const int fh = DisplayModes().windowedFrame.bottom - DisplayModes().windowedFrame.top;
  SetWindowPos(window, nullptr, 0, 0, fw * 105 / 100, fh * 105 / 100, SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  RECT r = WindowRect(window);
  EXPECT_EQ(r.right - r.left, fw);
  EXPECT_EQ(r.bottom - r.top, fh);
  SetWindowPos(window, nullptr, 0, 0, fw * 110 / 100, fh, SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  r = WindowRect(window);
  EXPECT_EQ(r.right - r.left, fw * 110 / 100);
  RECT c = Client();
  // Scaled by the smaller client ratio (the height, 1.0) and centred across.
  EXPECT_EQ(Presentation().destWidth, 800);
  EXPECT_EQ(Presentation().offsetX, (c.right - 800) / 2);
  // The same size message again does not rebuild the scaled page.
  SetWindowPos(window, nullptr, 0, 0, fw * 130 / 100, fh * 130 / 100, SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  PageRecord *scaled = Presentation().scaledPage;
  ASSERT_NE(scaled, nullptr);
  c = Client();
  SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right, c.bottom));
  EXPECT_EQ(Presentation().scaledPage, scaled);
  SetResizableWindow(0);
}

TEST_F(Display, FixedWindowKeepsItsFrameSize) {
  const int fw = DisplayModes().windowedFrame.right - DisplayModes().windowedFrame.left;
  SetWindowPos(window, nullptr, 0, 0, 1000, 900, SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  RECT r = WindowRect(window);
  EXPECT_EQ(r.right - r.left, fw);
  RECT c = Client();
  EXPECT_EQ(c.bottom, 600);
}

TEST_F(Display, OtherWindowsArePutBackAndVanishedOnesSkipped) {
  HWND other = MakeWindow("DorvakOtherTest", "other", WS_OVERLAPPEDWINDOW, 500, 300, 200, 150);
  HWND gone = MakeWindow("DorvakGoneTest", "gone", WS_OVERLAPPEDWINDOW, 520, 320, 200, 150);
  Pump();
  RECT before = WindowRect(other);
  SaveTopWindowPlacements();
  EXPECT_GE(CountTopWindowPlacements(), 3);
  MoveWindow(other, 10, 10, 120, 90, TRUE);
  DestroyWindow(gone);
  RestoreTopWindowPlacements();
  EXPECT_TRUE(SameRect(WindowRect(other), before));
  DestroyWindow(other);
}

TEST_F(Display, RealDisplayCallsUnderXvfbLeaveStyleAndPlacementAsTheyWere) {
  UseRealDisplayLayer();
  DisplayModes().fullWidthSetting = DisplayModes().frameWidth = 1024;
  DisplayModes().fullHeightSetting = DisplayModes().frameHeight = 768;
  const LONG style = GetWindowLongA(window, GWL_STYLE);
  ChangeScreenMode(1);  // Xvfb may refuse the mode; either way the way back must hold
  ChangeScreenMode(0);
  EXPECT_EQ(IsFullScreen(), 0);
  EXPECT_EQ(GetWindowLongA(window, GWL_STYLE), style);
  EXPECT_TRUE(SameRect(WindowRect(window), start));
  EXPECT_EQ(IsDisplayModeChanged(), 0);
  InstallFakeDisplay();
}

TEST_F(Display, WindowLayoutOnAMinimisedWindowAndHostileSizes) {
  LayoutScreen(0, 0, 800, 600, 0.0, 0.0);  // empty client area: nothing
  EXPECT_EQ(Presentation().destWidth, 800);
  LayoutScreen(-5, 40000, 0, 0, NAN, NAN);
  LayoutScreen(1000, 1000, 800, 600, -1.0, 1e308);
  SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(0, 0));
  SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(65535, 65535));
  SetScreenLayout(0, 0, -1, -1, -1.0, -1.0);
  UpdateWindow(window);
  Pump();
  SUCCEED();
}

}  // namespace
