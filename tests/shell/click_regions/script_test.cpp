// The click-region and gesture built-ins from an assembled script: callbacks run as
// calls made at the built-in, with the region's values, the first callback's result
// standing for the built-in's, nested callbacks in reverse order with their locals
// intact, a stack that stays balanced over many frames, and hostile arguments reported
// without a crash.
#include <gtest/gtest.h>

#include <string.h>

#include "core/interp/interp_loop.h"
#include "core/interp/script_thread.h"
#include "shell/click_regions.h"
#include "shell/input_state.h"
#include "shell/mouse_gestures.h"
#include "tests/core/interp_support/interp_env.h"

namespace {

void Command(const char *command) {
  if (!strcmp(command, "decide")) CurrentThread()->pressDecide = 1;
  if (!strcmp(command, "press")) GestureButtonDown(GESTURE_LEFT, 0, 20, 30);
}

class RegionScripts : public InterpTest {
 protected:
  void SetUp() override {
    InterpTest::SetUp();
    RegisterClickRegionBuiltins();
    RegisterMouseGestureBuiltins();
    InstallClickRegionHooks();
    SetTextCommandHandler(Command);
    ResetInputState();
    Input().inputDisabled = 0;
    Input().snapMouseX = 20;
    Input().snapMouseY = 30;
    SetMouseActive(1);
    Gestures() = GestureState();
  }
  void Run(const char *function) {
    StartAt(0, "CB", function);
    EXPECT_EQ(RunAll(), RUN_OVER);
  }
};

TEST_F(RegionScripts, RegionCallbacksRunWithTheRegionsValues) {
  Run("$regions@GLOBAL");
  EXPECT_EQ(ErrorsSeen(), 0) << LastError();
  for (const char *h : {"enter", "click", "click_result", "plain_result", "regions_balance", "regions_end"})
    EXPECT_EQ(Hits(h), 1) << h;
  const int32_t values[] = {7, 10, 20, 80, 40};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(IntVar(("@e" + std::to_string(k) + "@GLOBAL").c_str()), values[k]);
    EXPECT_EQ(IntVar(("@c" + std::to_string(k) + "@GLOBAL").c_str()), values[k]);
  }
}

TEST_F(RegionScripts, OneFramesCallbacksNestInReverseOrder) {
  Run("$gestures@GLOBAL");
  EXPECT_EQ(ErrorsSeen(), 0) << LastError();
  EXPECT_EQ(IntVar("@order@GLOBAL"), 123);  // every frame, move, then the press
  for (const char *h : {"every_local", "moved_local", "press_local", "capture_result", "capture_balance", "gestures_end"})
    EXPECT_EQ(Hits(h), 1) << h;
}

TEST_F(RegionScripts, ManyFramesOfCallbacksKeepTheStackBalanced) {
  Run("$loop@GLOBAL");
  EXPECT_EQ(ErrorsSeen(), 0) << LastError();
  EXPECT_EQ(Hits("tick"), 300);
  EXPECT_EQ(Hits("loop_balance"), 1);
  EXPECT_EQ(Hits("loop_end"), 1);
}

TEST_F(RegionScripts, HostileArgumentsAreBoundedAndReported) {
  Run("$hostile@GLOBAL");
  for (const char *h : {"unknown_result", "tick_result", "hostile_balance", "hostile_end"}) EXPECT_EQ(Hits(h), 1) << h;
  // Seven regions past the limit, the unknown left default, and the unknown press and
  // every-frame callbacks.
  EXPECT_EQ(ErrorsSeen(), 10) << LastError();
}

}  // namespace
