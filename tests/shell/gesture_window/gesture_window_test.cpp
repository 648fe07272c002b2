// The gesture hook on a real window (the engine's window procedure, with the input hook
// before it as at start-up): button messages recorded in game coordinates with the
// capture taken and the cursor confined to the picture, both buttons ending the press,
// the capture let go on release; the hidden cursor kept over the client area; and from
// an assembled script, the hook in the chain only between mouse_capture_init and
// mouse_capture_end with do_mouse_capture reading the system cursor.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "core/interp/interp_hooks.h"
#include "core/interp/interp_loop.h"
#include "core/platform/main_window.h"
#include "graphics/presentation.h"
#include "shell/mouse_gesture_hooks.h"
#include "shell/mouse_gestures.h"
#include "tests/core/interp_support/interp_env.h"
#include "tests/shell/input_window/input_window_env.h"

namespace {

RECT CurrentClip() {
  RECT r;
  GetClipCursor(&r);
  return r;
}

bool SameRect(const RECT &a, const RECT &b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Whether this display lets a program confine the cursor at all (Wine's X11 driver
// needs XInput2 for it); where it does not, the confinement is not checked.
bool CanConfine() {
  static int known = -1;
  if (known < 0) {
    RECT box = {100, 100, 200, 200};
    ClipCursor(&box);
    known = SameRect(CurrentClip(), box);
    ClipCursor(nullptr);
    if (!known) printf("note: the cursor cannot be confined here; the confinement is not checked\n");
  }
  return known == 1;
}

class GestureWindow : public InterpTest {
 protected:
  void SetUp() override {
    InterpTest::SetUp();
    ResetInputForTest();  // the engine's window with its input hook, the picture at 640 x 480
    InstallMouseGestureHooks();
    Gestures() = GestureState();
  }
  void TearDown() override {
    RemoveWindowHook(MouseGestureHook);
    CursorRestore();
    if (GetCapture()) ReleaseCapture();
    ClipCursor(nullptr);
    InterpTest::TearDown();
  }
};

TEST_F(GestureWindow, ButtonsAreRecordedWithCaptureAndConfinement) {
  const bool confines = CanConfine();  // asked first: the probe sets and frees a clip of its own
  AddWindowHook(MouseGestureHook);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(200, 100));
  const GestureButton &left = Gestures().current.button[GESTURE_LEFT];
  EXPECT_EQ(left.down, 1);
  EXPECT_EQ(left.pressX, 200);
  EXPECT_EQ(left.pressY, 100);
  EXPECT_NE(left.holdStart, 0u);
  EXPECT_EQ(GetCapture(), InputTestWindow());
  if (confines) {
    POINT origin = {0, 0};
    ClientToScreen(InputTestWindow(), &origin);
    RECT want = {origin.x, origin.y, origin.x + 639, origin.y + 479};
    EXPECT_TRUE(SameRect(CurrentClip(), want));
  }
  Send(WM_LBUTTONUP, 0, At(200, 100));
  EXPECT_EQ(left.down, 0);
  EXPECT_EQ(GetCapture(), nullptr);
  if (confines) {
    RECT whole = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                  GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                  GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    EXPECT_TRUE(SameRect(CurrentClip(), whole));
  }
  // Shown at twice the size: the press position comes back in game coordinates.
  SetScreenScale(1280, 960, 2.0, 2.0);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(200, 100));
  EXPECT_EQ(left.pressX, 100);
  EXPECT_EQ(left.pressY, 50);
  Send(WM_LBUTTONUP, 0, At(200, 100));
  SetScreenScale(640, 480, 1.0, 1.0);
  // A double click; then the right button during it ends the press for both.
  Send(WM_LBUTTONDBLCLK, MK_LBUTTON, At(20, 30));
  EXPECT_EQ(left.state, GESTURE_DOUBLE);
  EXPECT_NE(left.doubleTime, 0u);
  EXPECT_EQ(GetCapture(), InputTestWindow());
  Send(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, At(20, 30));
  EXPECT_EQ(Gestures().bothButtons, 1);
  EXPECT_EQ(left.down, 0);
  EXPECT_EQ(Gestures().current.button[GESTURE_RIGHT].down, 0);
  EXPECT_EQ(GetCapture(), nullptr);
  Send(WM_RBUTTONUP, 0, At(20, 30));
  Send(WM_LBUTTONUP, 0, At(20, 30));
  // The middle button only captures and confines.
  Send(WM_MBUTTONDOWN, MK_MBUTTON, At(5, 5));
  EXPECT_EQ(GetCapture(), InputTestWindow());
  Send(WM_MBUTTONUP, 0, At(5, 5));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(GestureWindow, HiddenCursorStaysHiddenOverTheClientArea) {
  AddWindowHook(MouseGestureHook);
  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  SetCursor(arrow);
  EXPECT_EQ(IsCursorShown(), 1);
  CursorHide();
  EXPECT_EQ(IsCursorShown(), 0);
  HCURSOR hidden = GetCursor();
  EXPECT_NE(hidden, arrow);
  EXPECT_NE(hidden, nullptr);
  CursorHide();  // a second hide remembers nothing new
  SetCursor(arrow);
  EXPECT_EQ(Send(WM_SETCURSOR, WPARAM(InputTestWindow()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), TRUE);
  EXPECT_EQ(GetCursor(), hidden);
  SetCursor(arrow);
  Send(WM_MOUSEMOVE, 0, At(10, 10));  // the gesture hook sets it again too
  EXPECT_EQ(GetCursor(), hidden);
  CursorRestore();
  EXPECT_EQ(IsCursorShown(), 1);
  EXPECT_EQ(GetCursor(), arrow);
  SetCursor(arrow);
  Send(WM_SETCURSOR, WPARAM(InputTestWindow()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), arrow);  // shown: the class cursor
}

POINT g_cursor;  // the system cursor in client coordinates when "down" was sent
void Command(const char *command) {
  if (!strcmp(command, "down")) {
    GetCursorPos(&g_cursor);
    ScreenToClient(InputTestWindow(), &g_cursor);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(300, 200));
  }
  if (!strcmp(command, "up")) Send(WM_LBUTTONUP, 0, At(300, 200));
}

TEST_F(GestureWindow, ScriptHooksTheWindowOnlyBetweenInitAndEnd) {
  RegisterMouseGestureBuiltins();
  InstallMouseGestureHooks();
  SetTextCommandHandler(Command);
  POINT p = {300, 200};
  ClientToScreen(InputTestWindow(), &p);
  SetCursorPos(p.x, p.y);
  DrainTestMessages();
  StartAt(0, "GW", "$capture@GLOBAL");
  EXPECT_EQ(RunAll(), RUN_OVER);
  EXPECT_EQ(ErrorsSeen(), 0) << LastError();
  EXPECT_EQ(Hits("end"), 1);
  EXPECT_EQ(Hits("press"), 1);  // the second press came after mouse_capture_end
  EXPECT_EQ(Hits("every"), 2);
  EXPECT_EQ(Hits("moved"), 1);
  EXPECT_EQ(IntVar("@px@GLOBAL"), g_cursor.x);  // where the system cursor is
  EXPECT_EQ(IntVar("@py@GLOBAL"), g_cursor.y);
  EXPECT_EQ(IntVar("@left_down@GLOBAL"), 1);
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
