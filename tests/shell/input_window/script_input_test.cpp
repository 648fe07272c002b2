// Assembled scripts read the key and mouse built-ins while the test drives the clock
// and sends or posts real window messages from the scripts' text commands: all threads
// of a pass see one snapshot, a press is consumed, the key counter, keyboard capture,
// Caps Lock through the fake, a disabled mouse, positions and the system cursor, and
// hostile arguments.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/interp/builtin_table.h"
#include "core/interp/interp_hooks.h"
#include "core/interp/interp_loop.h"
#include "core/platform/message_pump.h"
#include "core/skip/skip_modes.h"
#include "graphics/presentation.h"
#include "shell/input_hooks.h"
#include "shell/input_state.h"
#include "tests/core/interp_support/interp_env.h"
#include "tests/shell/input_window/input_window_env.h"

namespace {

void (*g_countPass)();
std::vector<std::string> g_failures;  // what the "pos" and "cursor" commands found wrong

void CountAndSnapshot() {
  g_countPass();
  SnapshotInput();
}

UINT MessageNamed(const char *name, WPARAM *wParam, LPARAM *bits) {
  static const struct {
    const char *name;
    UINT message;
  } kNames[] = {{"keydown", WM_KEYDOWN}, {"keyrepeat", WM_KEYDOWN}, {"keyup", WM_KEYUP}, {"ldown", WM_LBUTTONDOWN},
                {"lup", WM_LBUTTONUP},   {"move", WM_MOUSEMOVE},     {"wheel", WM_MOUSEWHEEL}, {"leave", WM_MOUSELEAVE}};
  for (const auto &n : kNames) {
    if (strcmp(n.name, name)) continue;
    if (n.message == WM_MOUSEWHEEL) *wParam = MAKEWPARAM(0, WORD(*wParam));
    if (n.message == WM_KEYDOWN) *bits = KeyDownBits(1, !strcmp(name, "keyrepeat"));
    if (n.message == WM_KEYUP) *bits = KeyUpBits();
    return n.message;
  }
  ADD_FAILURE() << "no message " << name;
  return WM_NULL;
}

void Check(bool ok, const char *command) {
  if (!ok) g_failures.push_back(command);
}

void KeyEvent(int vk, DWORD flags) {
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = WORD(vk);
  in.ki.dwFlags = flags;
  SendInput(1, &in, sizeof in);
}

void Command(const char *command) {
  char verb[16], name[16];
  int a = 0, x = 0, y = 0;
  if (sscanf(command, "%15s %15s %d %d %d", verb, name, &a, &x, &y) == 5) {
    WPARAM wParam = WPARAM(a);
    LPARAM lParam = At(x, y);
    UINT message = MessageNamed(name, &wParam, &lParam);
    if (!strcmp(verb, "send")) Send(message, wParam, lParam);
    else PostMessageA(InputTestWindow(), message, wParam, lParam);
  } else if (sscanf(command, "pos %d %d", &x, &y) == 2) {
    const InputState &s = Input();
    Check(s.mouseX == x && s.mouseY == y && s.snapMouseX == x && s.snapMouseY == y, command);
  } else if (sscanf(command, "cursor %d %d", &x, &y) == 2) {
    POINT want = {x, y}, got;
    ClientToScreen(InputTestWindow(), &want);
    GetCursorPos(&got);
    Check(got.x == want.x && got.y == want.y, command);
  } else if (sscanf(command, "clock %d", &a) == 1) {
    SetTestClock(TestClock() + uint32_t(a));
  } else if (sscanf(command, "hold %d", &a) == 1) {
    KeyEvent(a, 0);
  } else if (sscanf(command, "release %d", &a) == 1) {
    KeyEvent(a, KEYEVENTF_KEYUP);
  } else {
    ADD_FAILURE() << "unknown command " << command;
  }
}

class ScriptInput : public InterpTest {
 protected:
  void SetUp() override {
    InterpTest::SetUp();
    g_countPass = Hooks().input.snapshotInput;
    ResetInputForTest();
    InstallInputHooks();
    Hooks().input.snapshotInput = CountAndSnapshot;
    Hooks().shell.pumpMessages = PumpMessages;
    RegisterInputBuiltins();
    RegisterSkipBuiltins();
    SetTextCommandHandler(Command);
    g_failures.clear();
    POINT centre = {320, 240};
    ClientToScreen(InputTestWindow(), &centre);
    SetCursorPos(centre.x, centre.y);
    DrainTestMessages();
  }
  void TearDown() override {
    InterpTest::TearDown();
    ResetInputForTest();
  }
};

TEST_F(ScriptInput, AllThreadsOfAPassSeeOneSnapshotAndAPressIsConsumed) {
  StartAt(3, "SNAP", "$other@GLOBAL");
  StartAt(0, "SNAP", "$main@GLOBAL");
  EXPECT_EQ(RunAll(200), RUN_OVER);
  std::vector<std::tuple<int, int, int>> got;  // (pass, thread, value)
  for (const Mark &m : Marks()) got.emplace_back(m.pass, m.thread, m.value);
  std::sort(got.begin(), got.end());
  const std::vector<std::tuple<int, int, int>> want = {
      {0, 0, 0}, {0, 3, 0},  // the notch sent inside pass 1 is not in its snapshot
      {1, 0, 8}, {1, 3, 8},  // both threads of the next pass see it
      {2, 0, 0}, {2, 3, 0},  // consumed by the first reader: gone from then on
      {4, 0, 1}, {4, 3, 1},  // the posted button, pumped in pass 4, decides in pass 5
      {5, 0, 0},             // taken by key_wait
      {7, 0, 99},            // the release posted in pass 7 ends the release wait in pass 8
  };
  EXPECT_EQ(got, want);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(ErrorsSeen(), 0) << LastError();
}

TEST_F(ScriptInput, KeyAndMouseBuiltinsAndHostileArguments) {
  Input().keyEvents = 0;
  Input().capsMode = 1;  // Caps Lock latches auto play
  SetScreenOffset(10, 5);
  StartAt(0, "CHECKS", "$main@GLOBAL");
  EXPECT_EQ(RunAll(200), RUN_OVER);
  std::ifstream names("checks.txt");
  std::string name;
  int rows = 0;
  while (std::getline(names, name)) {
    EXPECT_EQ(Hits(name), 1) << name;
    ++rows;
  }
  EXPECT_GT(rows, 30);
  EXPECT_EQ(g_failures, std::vector<std::string>{});
  EXPECT_LT(IntVar("@held@GLOBAL"), 0);  // get_async_key is negative while the key is down
  EXPECT_EQ(g_fakeCapsOn, 0);
}

}  // namespace
