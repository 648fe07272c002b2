// Real key and mouse messages sent to a window with the engine's main window procedure
// and the input hook: every physical key to its logical codes, auto-repeat, system Alt
// while the keyboard is captured, mouse coordinates as unsigned 16-bit values, button
// capture, focus loss releasing held flags, capture and cursor confinement, the wheel,
// clicks on child windows, the repeat-click filter and the skip keys with a fake Caps Lock.
#include <gtest/gtest.h>
#include <stdio.h>
#include <windows.h>

#include <algorithm>
#include <vector>

#include "core/interp/script_clock.h"
#include "core/skip/skip_modes.h"
#include "graphics/presentation.h"
#include "shell/input_hooks.h"
#include "shell/input_state.h"
#include "tests/shell/input_window/input_window_env.h"

namespace {

class WindowInput : public ::testing::Test {
 protected:
  void SetUp() override { ResetInputForTest(); }
  void TearDown() override { ResetInputForTest(); }
  static void Time(uint32_t t) { Clock().frameTime = int32_t(t); }
  static std::vector<int> Stamped() {
    std::vector<int> codes;
    for (int c = 0; c < 256; ++c)
      if (Input().pressTime[c]) codes.push_back(c);
    return codes;
  }
  static std::vector<int> Held() {
    std::vector<int> codes;
    for (int c = 0; c < 256; ++c)
      if (Input().down[c]) codes.push_back(c);
    return codes;
  }
};

bool SameRect(const RECT &a, const RECT &b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

RECT WholeDesktop() {
  RECT r;
  r.left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  r.top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  r.right = r.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
  r.bottom = r.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
  return r;
}

RECT CurrentClip() {
  RECT r;
  GetClipCursor(&r);
  return r;
}

// Confines the cursor to the box; false when the system refuses (Wine's X11 driver
// needs XInput2 for it), in which case its release cannot be seen either.
bool Confine(const RECT &box) {
  ClipCursor(&box);
  if (SameRect(CurrentClip(), box)) return true;
  static bool told;
  if (!told) printf("note: the cursor cannot be confined here; its release is not checked\n");
  told = true;
  return false;
}

const int SELF = -1;

// The codes each physical key raises; a key in no row raises nothing at all.
std::vector<int> ExpectedCodes(int vk) {
  static const struct Row {
    int first, last;
    std::vector<int> codes;
  } rows[] = {
      {0x05, 0x05, {SELF}}, {0x09, 0x09, {SELF, 128, 135}}, {0x0C, 0x0C, {SELF}},
      {0x0D, 0x0D, {SELF, 130}}, {0x10, 0x11, {SELF, 136}}, {0x14, 0x14, {SELF, 136}},
      {0x17, 0x17, {SELF}}, {0x1B, 0x1B, {SELF, 131}}, {0x20, 0x20, {SELF, 130}},
      {0x21, 0x22, {SELF}}, {0x23, 0x23, {SELF, 131}}, {0x24, 0x24, {SELF}},
      {0x25, 0x25, {SELF, 135}}, {0x26, 0x26, {SELF, 132}}, {0x27, 0x27, {SELF, 134}},
      {0x28, 0x28, {SELF, 133}}, {0x2D, 0x2E, {SELF, 131}}, {0x2F, 0x2F, {SELF}},
      {0x30, 0x38, {SELF}}, {0x40, 0x57, {SELF}}, {0x58, 0x58, {SELF, 130}},
      {0x59, 0x59, {SELF}}, {0x5A, 0x5A, {SELF, 131}}, {0x60, 0x60, {SELF, 131}},
      {0x61, 0x61, {SELF}}, {0x62, 0x62, {SELF, 133}}, {0x63, 0x63, {SELF}},
      {0x64, 0x64, {SELF, 134}}, {0x65, 0x65, {SELF}}, {0x66, 0x66, {SELF, 135}},
      {0x67, 0x67, {SELF}}, {0x68, 0x68, {SELF, 132}}, {0x69, 0x6F, {SELF}},
      {0x90, 0x91, {SELF}},
  };
  for (const Row &r : rows) {
    if (vk < r.first || vk > r.last) continue;
    std::vector<int> codes;
    for (int c : r.codes) codes.push_back(c == SELF ? vk : c);
    std::sort(codes.begin(), codes.end());
    return codes;
  }
  return {};
}

TEST_F(WindowInput, EveryPhysicalKeyRaisesItsLogicalCodes) {
  for (int vk = 0; vk < 256; ++vk) {
    ResetInputForTest();
    int events = Input().keyEvents;
    Send(WM_KEYDOWN, WPARAM(vk), KeyDownBits(1, 0));
    std::vector<int> want = ExpectedCodes(vk);
    EXPECT_EQ(Stamped(), want) << "vk " << vk;
    EXPECT_EQ(Held(), want) << "vk " << vk;
    EXPECT_EQ(Input().keyEvents - events, int(want.size())) << "vk " << vk;
    EXPECT_EQ(Input().lastKey, vk);
    Send(WM_KEYUP, WPARAM(vk), KeyUpBits());
    EXPECT_EQ(Held(), std::vector<int>{}) << "vk " << vk;
  }
  // Shift+Tab, with Shift held in the thread's key state (the real keyboard is untouched).
  ResetInputForTest();
  BYTE keys[256] = {};
  keys[VK_SHIFT] = 0x80;
  SetKeyboardState(keys);
  Send(WM_KEYDOWN, VK_TAB, KeyDownBits(1, 0));
  EXPECT_EQ(Stamped(), (std::vector<int>{9, 129, 134}));
  Send(WM_KEYUP, VK_TAB, KeyUpBits());
  EXPECT_EQ(Held(), std::vector<int>{});
  // With the second role Space raises 147 instead of deciding.
  ResetInputForTest();
  SetSpaceKeyRole(1);
  Send(WM_KEYDOWN, VK_SPACE, KeyDownBits(1, 0));
  EXPECT_EQ(Stamped(), (std::vector<int>{32, 147}));
  // Virtual keys of 256 and above are not keys.
  ResetInputForTest();
  for (WPARAM vk : {WPARAM(0x100), WPARAM(0x10D), WPARAM(0xFFFFFFFF)}) Send(WM_KEYDOWN, vk, KeyDownBits(1, 0));
  EXPECT_EQ(Stamped(), std::vector<int>{});
  EXPECT_EQ(Input().lastKey, 0x20);  // still the last real key
}

TEST_F(WindowInput, EveryKeyDownIncludingAutoRepeatIsAPress) {
  struct {
    uint32_t time;
    LPARAM bits;
  } downs[] = {{1000, KeyDownBits(1, 0)}, {1030, KeyDownBits(1, 1)}, {1060, KeyDownBits(1, 1)}, {1090, KeyDownBits(5, 1)}};
  int events = Input().keyEvents;
  for (const auto &d : downs) {
    Time(d.time);
    Send(WM_KEYDOWN, 'A', d.bits);
    EXPECT_EQ(Input().pressTime['A'], d.time);  // each repeat stamps the key again
  }
  EXPECT_EQ(Input().keyEvents - events, 4);  // one press per message, whatever its count
  Send(WM_KEYDOWN, VK_RETURN, KeyDownBits(1, 0));
  Send(WM_KEYDOWN, VK_RETURN, KeyDownBits(1, 1));
  EXPECT_EQ(Input().keyEvents - events, 8);  // Enter raises its own code and 130
  Send(WM_KEYUP, 'A', KeyUpBits());
  Send(WM_KEYUP, VK_RETURN, KeyUpBits());
  EXPECT_EQ(Held(), std::vector<int>{});
}

TEST_F(WindowInput, AltIsSwallowedOnlyWhileTheKeyboardIsCaptured) {
  // Not captured, the hook leaves Alt to the window (asked directly: the default
  // procedure would arm the menu for the next Alt release).
  EXPECT_EQ(InputWindowProc(InputTestWindow(), WM_SYSKEYDOWN, VK_MENU, 1 << 29), 0);
  Input().keyboardCaptured = 1;
  EXPECT_EQ(Send(WM_SYSKEYDOWN, VK_MENU, 1 << 29), 1);
  EXPECT_EQ(Send(WM_SYSKEYUP, VK_MENU, 1 << 29 | 3u << 30), 1);  // the menu never opens
  Send(WM_KEYDOWN, VK_RETURN, KeyDownBits(1, 0));
  EXPECT_EQ(Stamped(), std::vector<int>{});
  EXPECT_EQ(Input().lastKey, VK_RETURN);
  InitInput();  // keybd_enable's work ends the capture
  Send(WM_KEYDOWN, VK_RETURN, KeyDownBits(1, 0));
  EXPECT_EQ(Stamped(), (std::vector<int>{13, 130}));
}

TEST_F(WindowInput, ButtonsCaptureTheMouseAndPositionsAreUnsigned16Bit) {
  HWND w = InputTestWindow();
  struct Step {
    UINT message;
    int x, y;
    std::vector<int> held;
    bool captured;
    int mouseX, mouseY;  // the position queries read afterwards
  } steps[] = {
      {WM_MOUSEMOVE, 100, 50, {}, false, 100, 50},
      {WM_LBUTTONDOWN, 100, 50, {130}, true, 100, 50},
      {WM_MOUSEMOVE, 640, 480, {130}, true, 640, 480},  // the picture's far edge is inside
      {WM_MOUSEMOVE, 0xFFFF, 50, {}, false, 640, 480},  // dragged left of the window: 65535
      {WM_LBUTTONUP, 0xFFFF, 50, {}, false, 640, 480},
      {WM_RBUTTONDOWN, 10, 20, {131}, true, 10, 20},
      {WM_MBUTTONDOWN, 11, 20, {131, 136}, true, 11, 20},
      {WM_MOUSEMOVE, 30, 0xFFFF, {}, false, 11, 20},  // above the window
      {WM_RBUTTONDOWN, 12, 22, {131}, true, 12, 22},
      {WM_RBUTTONUP, 12, 23, {}, false, 12, 23},
      {WM_LBUTTONDBLCLK, 5, 6, {130}, true, 5, 6},
      {WM_MOUSEMOVE, 641, 6, {}, false, 5, 6},  // one right of the picture
      {WM_MBUTTONDOWN, 7, 8, {136}, true, 7, 8},
      {WM_MBUTTONUP, 7, 8, {}, false, 7, 8},
      {WM_LBUTTONDOWN, 0x8000, 0x8000, {}, false, 7, 8},  // a press outside is released at once
  };
  for (const Step &s : steps) {
    Send(s.message, s.message == WM_MOUSEMOVE ? 0 : MK_LBUTTON, At(s.x, s.y));
    SCOPED_TRACE(testing::Message() << "message " << std::hex << s.message << std::dec << " at " << s.x << "," << s.y);
    EXPECT_EQ(Held(), s.held);
    EXPECT_EQ(GetCapture() == w, s.captured);
    EXPECT_EQ(Input().mouseX, s.mouseX);
    EXPECT_EQ(Input().mouseY, s.mouseY);
  }
  // A button up lets go of a cursor confinement too.
  RECT box = {100, 100, 200, 200};
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(1, 1));
  bool confined = Confine(box);
  Send(WM_LBUTTONUP, 0, At(1, 1));
  if (confined) EXPECT_TRUE(SameRect(CurrentClip(), WholeDesktop()));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowInput, AKeyThenTheMouseMakeTheMouseActiveAgain) {
  Send(WM_MOUSEMOVE, 0, At(40, 40));
  Send(WM_KEYDOWN, VK_DOWN, KeyDownBits(1, 0));  // a key with logical codes: keyboard focus
  EXPECT_EQ(Input().mouseActive, 0);
  Send(WM_KEYDOWN, 'A', KeyDownBits(1, 0));  // a key that only raises itself changes nothing
  EXPECT_EQ(Input().mouseActive, 0);
  Send(WM_MOUSEMOVE, 0, At(41, 40));
  EXPECT_EQ(Input().mouseActive, 1);
  EXPECT_EQ(Input().mouseX, 41);
  EXPECT_EQ(Input().mouseInside, 1);
  Send(WM_MOUSEMOVE, 0, At(0xFFFF, 40));  // outside the picture: not a move inside
  EXPECT_EQ(Input().mouseX, 41);
  Send(WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(Input().mouseInside, 0);
  // The leave notice a move asks for arrives once the real cursor has left the window.
  Send(WM_MOUSEMOVE, 0, At(42, 40));
  ASSERT_EQ(Input().mouseInside, 1);
  RECT r;
  GetWindowRect(InputTestWindow(), &r);
  SetCursorPos(r.right + 20, r.bottom + 20);
  for (int k = 0; k < 100 && Input().mouseInside; ++k) {
    Sleep(20);
    DrainTestMessages();
  }
  EXPECT_EQ(Input().mouseInside, 0);
  SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  DrainTestMessages();
}

TEST_F(WindowInput, FocusLossReleasesHeldFlagsCaptureAndConfinement) {
  HWND w = InputTestWindow();
  HWND other = CreateWindowExA(0, "DorvakInputTest", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 700, 500, 200, 150,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(other, nullptr);
  struct Change {
    const char *what;
    void (*run)(HWND ours, HWND other);
  } changes[] = {
      {"focus to another window", [](HWND, HWND o) { SetFocus(o); }},
      {"activation back to ours", [](HWND, HWND) { Send(WM_ACTIVATE, WA_ACTIVE, 0); }},
      {"WM_KILLFOCUS", [](HWND, HWND) { Send(WM_KILLFOCUS, 0, 0); }},
      {"WM_SETFOCUS", [](HWND, HWND) { Send(WM_SETFOCUS, 0, 0); }},
  };
  SetFocus(w);
  RECT box = {50, 60, 300, 260};
  for (const Change &c : changes) {
    SCOPED_TRACE(c.what);
    Send(WM_KEYDOWN, VK_SHIFT, KeyDownBits(1, 0));
    Send(WM_KEYDOWN, VK_RETURN, KeyDownBits(1, 0));
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
    bool confined = Confine(box);
    ASSERT_EQ(Held(), (std::vector<int>{13, 16, 130, 136}));
    ASSERT_EQ(GetCapture(), w);
    c.run(w, other);
    EXPECT_EQ(Held(), std::vector<int>{});
    EXPECT_EQ(GetCapture(), nullptr);
    if (confined) EXPECT_TRUE(SameRect(CurrentClip(), WholeDesktop()));
    ClearSkipFlags();
  }
  DestroyWindow(other);  // not the main window: the quit message it posts is drained below
  DrainTestMessages();
}

TEST_F(WindowInput, WheelAndChildWindowClicksStampWithoutHolding) {
  struct Case {
    UINT message;
    WPARAM wParam;
    std::vector<int> stamped;
    int events;
  } cases[] = {
      {WM_MOUSEWHEEL, MAKEWPARAM(0, 120), {33}, 0},
      {WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), {34}, 0},
      {WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, 0), {}, 0},
      {WM_PARENTNOTIFY, MAKEWPARAM(WM_LBUTTONDOWN, 0), {130}, 1},
      {WM_PARENTNOTIFY, MAKEWPARAM(WM_RBUTTONDOWN, 0), {131}, 1},
      {WM_PARENTNOTIFY, MAKEWPARAM(WM_MBUTTONDOWN, 0), {136}, 1},
      {WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, 0), {}, 0},
  };
  for (const Case &c : cases) {
    ResetInputForTest();
    Send(WM_MOUSEMOVE, 0, At(3, 4));
    int events = Input().keyEvents;
    Send(c.message, c.wParam, At(200, 100));
    EXPECT_EQ(Stamped(), c.stamped) << std::hex << c.message << " " << c.wParam;
    EXPECT_EQ(Held(), std::vector<int>{});
    EXPECT_EQ(Input().keyEvents - events, c.events);
    EXPECT_EQ(Input().mouseX, 3);  // neither moves the position
  }
}

TEST_F(WindowInput, RepeatClickFilterSwallowsUpToThreeQuickClicks) {
  struct Button {
    int mask;
    UINT down, up;
  } buttons[] = {{1, WM_LBUTTONDOWN, WM_LBUTTONUP}, {2, WM_RBUTTONDOWN, WM_RBUTTONUP}, {4, WM_MBUTTONDOWN, WM_MBUTTONUP}};
  // (time of the click, presses it gives) after the guard was armed at time 900.
  const struct {
    uint32_t time;
    int presses;
  } clicks[] = {{1000, 0}, {1349, 0}, {1698, 0}, {1700, 1}, {1701, 1}};
  for (const Button &b : buttons) {
    ResetInputForTest();
    Input().lastClickTime = 900;
    ArmClickSuppression(b.mask);
    for (const auto &c : clicks) {
      Time(c.time);
      int events = Input().keyEvents;
      Send(b.down, 0, At(10, 10));
      Send(b.up, 0, At(10, 10));
      EXPECT_EQ(Input().keyEvents - events, c.presses) << "mask " << b.mask << " at " << c.time;
    }
    // A pause of 350 ms lets the next click through and disarms the guard.
    ArmClickSuppression(b.mask);
    Time(2051);
    int events = Input().keyEvents;
    Send(b.down, 0, At(10, 10));
    EXPECT_EQ(Input().keyEvents - events, 1);
    EXPECT_EQ(Input().suppressMask, 0);
    Send(b.up, 0, At(10, 10));
  }
  // A guard on the left button leaves the right one alone.
  ResetInputForTest();
  ArmClickSuppression(1);
  int events = Input().keyEvents;
  Send(WM_RBUTTONDOWN, 0, At(10, 10));
  EXPECT_EQ(Input().keyEvents - events, 1);
}

TEST_F(WindowInput, ShiftCtrlAndCapsLockSwitchTheSkipModes) {
  struct Case {
    const char *what;
    int capsOn, ctrlKeyDef, ar, modeBefore, vk;  // ar: the fast-mode AR setting
    int forced, skipRead, autoPlay, sticky;    // after the key down
    int forcedUp, readUp, autoUp, stickyUp;  // after the key up
  } cases[] = {
      {"Shift skips read text", 0, 0, 0, 0, VK_SHIFT, 0, 1, 0, 0, 0, 0, 0, 0},
      {"Shift with Caps Lock on does nothing", 1, 0, 0, 0, VK_SHIFT, 0, 0, 0, 0, 0, 0, 0, 0},
      {"Shift during auto play returns to it", 0, 0, 0, 3, VK_SHIFT, 0, 1, 0, 0, 0, 0, 1, 0},
      {"Ctrl forces skip", 0, 0, 1, 0, VK_CONTROL, 1, 0, 0, 0, 0, 0, 0, 0},
      {"Ctrl with CTRLKEYDEF skips read text", 0, 1, 1, 0, VK_CONTROL, 0, 1, 0, 0, 0, 0, 0, 0},
      {"Ctrl during auto play returns to it", 0, 0, 0, 3, VK_CONTROL, 1, 0, 0, 0, 0, 0, 1, 0},
      {"Caps Lock ends the modes", 0, 0, 0, 2, VK_CAPITAL, 0, 0, 0, 0, 0, 0, 0, 0},
      {"sticky skip is left alone by Shift", 0, 0, 0, 6, VK_SHIFT, 1, 0, 0, 1, 1, 0, 0, 1},
      {"sticky skip is left alone by Ctrl", 0, 0, 0, 6, VK_CONTROL, 1, 0, 0, 1, 1, 0, 0, 1},
      {"sticky skip is left alone by Caps Lock", 0, 0, 0, 6, VK_CAPITAL, 1, 0, 0, 1, 1, 0, 0, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ResetInputForTest();
    g_fakeCapsOn = c.capsOn;
    Input().ctrlKeyDef = c.ctrlKeyDef;
    Skip().fastModeAR = c.ar;
    SetSkipMode(c.modeBefore);
    Send(WM_KEYDOWN, WPARAM(c.vk), KeyDownBits(1, 0));
    SkipState d = Skip();
    EXPECT_EQ(!!d.forced, !!c.forced);
    EXPECT_EQ(!!d.skipRead, !!c.skipRead);
    EXPECT_EQ(!!d.autoPlay, !!c.autoPlay);
    EXPECT_EQ(!!d.sticky, !!c.sticky);
    Send(WM_KEYUP, WPARAM(c.vk), KeyUpBits());
    SkipState u = Skip();
    EXPECT_EQ(!!u.forced, !!c.forcedUp);
    EXPECT_EQ(!!u.skipRead, !!c.readUp);
    EXPECT_EQ(!!u.autoPlay, !!c.autoUp);
    EXPECT_EQ(!!u.sticky, !!c.stickyUp);
    EXPECT_EQ(g_fakeCapsToggles, 0);  // the keys never toggle Caps Lock themselves
    Skip().fastModeAR = 0;
  }
  // A decide or cancel press ends skipping, from a key or a button alike.
  for (UINT m : {UINT(WM_KEYDOWN), UINT(WM_LBUTTONDOWN), UINT(WM_RBUTTONDOWN)}) {
    ResetInputForTest();
    SetSkipMode(4);
    Send(m, m == WM_KEYDOWN ? VK_RETURN : 0, m == WM_KEYDOWN ? KeyDownBits(1, 0) : At(5, 5));
    EXPECT_FALSE(Skip().forced) << m;
  }
}

TEST_F(WindowInput, CapsLockStateGoesThroughTheFakeKeyboard) {
  const struct {
    int start, want, toggles;
  } rows[] = {{0, 1, 1}, {1, 1, 0}, {1, 0, 1}, {0, 0, 0}, {0, 7, 1}};
  for (const auto &r : rows) {
    g_fakeCapsOn = r.start;
    g_fakeCapsToggles = 0;
    SetCapsLockState(r.want);
    EXPECT_EQ(g_fakeCapsOn, r.want ? 1 : 0);
    EXPECT_EQ(g_fakeCapsToggles, r.toggles);
  }
  // The latch is the Caps Lock state sampled by the pass's snapshot, per CAPSMODE.
  for (int mode : {0, 1}) {
    ResetInputForTest();
    Input().capsMode = mode;
    g_fakeCapsOn = 1;
    EXPECT_EQ(IsCapsSkip() + IsCapsAuto(), 0);  // not sampled yet
    SnapshotInput();
    EXPECT_EQ(IsCapsSkip(), mode == 0);
    EXPECT_EQ(IsCapsAuto(), mode == 1);
  }
}

}  // namespace
