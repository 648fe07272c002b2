// Keyboard input: the key map from physical keys to logical codes, the snapshot and
// consumption rules over passes, wrap-aware times, the repeat-click filter and the skip
// side effects of Shift, Ctrl and Caps Lock. Caps Lock comes from a fake.
#include <gtest/gtest.h>

#include <vector>

#include "core/interp/script_clock.h"
#include "core/skip/skip_modes.h"
#include "shell/input_state.h"

namespace {

int g_caps;
int CapsOn() { return g_caps; }
int Zero() { return 0; }
void Nothing() {}
const InputEnv kEnv = {CapsOn, Zero, Nothing};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_caps = 0;
    SetInputEnv(&kEnv);
    ResetInputState();
    SetSpaceKeyRole(0);
    Input().inputDisabled = 0;
    Input().suppressMask = 0;
    ClearSkipFlags();
    At(1000);
  }
  static void At(uint32_t t) { Clock().frameTime = int32_t(t); }
  // Codes whose live press time a key down stamped, in ascending order.
  static std::vector<int> Raised(int vk, int shift = 0) {
    ResetInputState();
    InputKeyDown(vk, shift);
    std::vector<int> codes;
    for (int c = 0; c < 256; ++c)
      if (Input().pressTime[c]) codes.push_back(c);
    InputKeyUp(vk);
    ClearSkipFlags();
    return codes;
  }
};

TEST_F(InputTest, KeyMapRaisesLogicalCodes) {
  struct Case {
    int vk, shift;
    std::vector<int> codes;
  } cases[] = {
      {0x09, 0, {9, 128, 135}},        {0x09, 1, {9, 129, 134}},
      {0x0D, 0, {13, 130}},            {0x20, 0, {32, 130}},
      {0x58, 0, {0x58, 130}},          {0x1B, 0, {27, 131}},
      {0x5A, 0, {0x5A, 131}},          {0x60, 0, {0x60, 131}},
      {0x26, 0, {0x26, 132}},          {0x68, 0, {0x68, 132}},
      {0x28, 0, {0x28, 133}},          {0x62, 0, {0x62, 133}},
      {0x27, 0, {0x27, 134}},          {0x64, 0, {0x64, 134}},
      {0x25, 0, {0x25, 135}},          {0x66, 0, {0x66, 135}},
      {0x10, 0, {0x10, 136}},          {0x11, 0, {0x11, 136}},
      {0x14, 0, {0x14, 136}},          {0x41, 0, {0x41}},
      {0x38, 0, {0x38}},               {0x39, 0, {}},
      {0x70, 0, {}},                   {0x87, 0, {}},
      {0x59, 0, {0x59}},               {0x30, 0, {0x30}},
  };
  for (const Case &c : cases) EXPECT_EQ(Raised(c.vk, c.shift), c.codes) << "vk " << c.vk;
  SetSpaceKeyRole(1);
  EXPECT_EQ(Raised(0x20), (std::vector<int>{32, 147}));
  int events = Input().keyEvents;
  InputKeyDown(256, 0);
  InputKeyDown(-1, 0);
  EXPECT_EQ(Input().keyEvents, events);  // keys outside 0..255 are ignored
}

TEST_F(InputTest, SnapshotAndConsumptionOverPasses) {
  InputKeyDown(0x0D, 0);
  EXPECT_EQ(KeyHeld(130), 0);  // not in the snapshot before the next pass
  SnapshotInput();
  At(1030);
  EXPECT_EQ(KeyHeld(130), 1);  // held while down
  EXPECT_EQ(KeyPressedRecently(130), 1000u);
  EXPECT_EQ(KeyPressedRecently(130), 1000u);  // another thread of the same pass sees it too
  SnapshotInput();
  EXPECT_EQ(KeyPressedRecently(130), 0u);  // consumed: gone from the next snapshot on
  InputKeyUp(0x0D);
  SnapshotInput();
  EXPECT_EQ(KeyHeld(130), 0);

  // A press that arrives after the snapshot (messages pumped inside a pass) is not
  // consumed by a query of that pass: the next snapshot has it.
  At(1040);
  InputKeyDown(0x0D, 0);
  EXPECT_EQ(KeyPressedRecently(130), 0u);
  SnapshotInput();
  EXPECT_EQ(KeyPressedRecently(130), 1040u);
  At(1050);
  InputKeyDown(0x0D, 0);  // a newer press than the one the snapshot holds stays too
  EXPECT_EQ(KeyPressedRecently(130), 1040u);
  SnapshotInput();
  EXPECT_EQ(KeyPressedRecently(130), 1050u);
  InputKeyUp(0x0D);

  // Auto-repeat: every key down is a press.
  int before = Input().keyEvents;
  for (int k = 0; k < 3; ++k) InputKeyDown(0x41, 0);
  EXPECT_EQ(Input().keyEvents - before, 3);

  // Timing windows of a wheel notch: 60 ms for a recent press, 15 ms for held.
  struct {
    uint32_t now, recent;
    int held;
  } rows[] = {
      {1000, 1000, 1}, {1014, 1000, 1}, {1015, 1000, 0}, {1059, 1000, 0}, {1060, 0, 0}, {941, 1000, 0},
  };
  for (const auto &r : rows) {
    At(1000);
    ResetInputState();
    InputWheel(120);
    SnapshotInput();
    At(r.now);
    EXPECT_EQ(KeyHeld(33), r.held) << r.now;
    EXPECT_EQ(KeyPressedRecently(33), r.recent) << r.now;
  }
}

TEST_F(InputTest, TimesWrapAndZeroMeansNone) {
  At(0xFFFFFFF0u);
  InputKeyDown(0x0D, 0);
  SnapshotInput();
  At(0x10);  // 32 ms later across the wrap
  EXPECT_EQ(KeyPressedRecently(130), 0xFFFFFFF0u);
  ResetInputState();
  At(0);
  InputKeyDown(0x0D, 0);  // a press at time 0 is still a press
  SnapshotInput();
  EXPECT_NE(KeyPressedRecently(130), 0u);
  EXPECT_EQ(KeyHeld(-5) + KeyHeld(256) + int(KeyPressedRecently(100000)), 0);
}

TEST_F(InputTest, DisabledInputReportsNothing) {
  InputKeyDown(0x0D, 0);
  Input().inputDisabled = 1;
  SnapshotInput();
  EXPECT_EQ(KeyHeld(130), 0);
  EXPECT_EQ(KeyPressedRecently(130), 0u);
  Input().inputDisabled = 0;
  SnapshotInput();
  EXPECT_EQ(KeyHeld(130), 1);
}

TEST_F(InputTest, RepeatClickFilter) {
  // (time of the click, whether it counts as a press); armed before each series.
  ArmClickSuppression(1);
  struct {
    uint32_t t;
    int passes;
  } clicks[] = {{1000, 0}, {1100, 0}, {1200, 0}, {1300, 1}};
  Input().lastClickTime = 900;
  for (const auto &c : clicks) {
    At(c.t);
    int events = Input().keyEvents;
    SetLogicalKey(-1, 130, 0, 1);
    SetLogicalKey(-1, 130, 0, 0);
    EXPECT_EQ(Input().keyEvents - events, c.passes) << c.t;
  }
  ArmClickSuppression(1);
  At(1650);  // 350 ms after the previous click: passes and disarms
  int events = Input().keyEvents;
  SetLogicalKey(-1, 130, 0, 1);
  EXPECT_EQ(Input().keyEvents - events, 1);
  EXPECT_EQ(Input().suppressMask, 0);
}

TEST_F(InputTest, SkipSideEffects) {
  InputKeyDown(0x10, 0);  // Shift: read-skip
  EXPECT_TRUE(Skip().skipRead);
  InputKeyUp(0x10);
  EXPECT_FALSE(Skip().skipRead);

  g_caps = 1;  // Shift with Caps Lock on does not start read-skipping
  InputKeyDown(0x10, 0);
  EXPECT_FALSE(Skip().skipRead);
  InputKeyUp(0x10);
  g_caps = 0;

  SetSkipMode(3);  // auto play on: Shift skips, its release goes back to auto play
  InputKeyDown(0x10, 0);
  InputKeyUp(0x10);
  EXPECT_TRUE(Skip().autoPlay);

  ClearSkipFlags();
  InputKeyDown(0x11, 0);  // Ctrl forces skip
  EXPECT_TRUE(Skip().forced);
  InputKeyDown(0x0D, 0);  // a decide press ends it
  EXPECT_FALSE(Skip().forced);
}

TEST_F(InputTest, CapturedKeyboardRaisesNoCodes) {
  Input().keyboardCaptured = 1;
  InputKeyDown(0x0D, 0);
  EXPECT_EQ(Input().pressTime[130], 0u);
  EXPECT_EQ(Input().lastKey, 0x0D);
  EXPECT_EQ(Input().mouseActive, 0);
}

}  // namespace
