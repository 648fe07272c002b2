// Mouse gestures as timelines: raw button events and frames at given system times give
// the callbacks of each frame, for the left and the right button alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/interp/script_clock.h"
#include "shell/input_state.h"
#include "shell/mouse_gestures.h"
#include "tests/core/interp_support/interp_env.h"

namespace {

// Indexed by the low four bits of a hash, so the order must follow the kinds that index the
// callbacks table: 0x13 is the left button's kind 3, "drag".
const char *const kNames[GESTURE_CALLBACKS] = {"press", "click", "double", "drag", "move", "end", "cancel"};
// Kept clear of the button hashes, which run from 0x10 to 0x16 and from 0x20 to 0x26.
enum : uint32_t { EVERY = 0x100, MOVE = 0x101, WHEEL = 0x102 };

// Callback hashes: 0x10 * (button + 1) + kind.
std::string Name(uint32_t hash, int mirror) {
  if (hash == EVERY) return "every";
  if (hash == MOVE) return "moved";
  if (hash == WHEEL) return "wheel";
  int button = int(hash >> 4) - 1;
  // In a mirrored run the right button's 0x21 gives button 1, turned into 0 here, so it reads
  // "L.click" and one expected string serves both buttons.
  if (mirror) button = 1 - button;
  return std::string(button ? "R." : "L.") + kNames[hash & 0xF];
}

// One step of a timeline, at a time in milliseconds from the start.
enum Kind { DOWN, DOUBLE, UP, OTHER_DOWN, OTHER_UP, FRAME };
// Only FRAME steps compare expect. The up steps ignore x and y, which is why the tables give them
// as 0, 0.
struct Step {
  int time;
  Kind kind;
  int x, y;            // press position or cursor position of a frame
  const char *expect;  // a frame's callbacks without "every", joined by spaces
};

class Gestures : public InterpTest {
 protected:
  void SetUp() override {
    InterpTest::SetUp();
    ResetInputState();
    Input().inputDisabled = 0;
    // The leading :: is needed because the fixture class has the same name as the function.
    GestureState &g = ::Gestures();
    g = GestureState();
    for (int b = 0; b < 2; ++b)
      for (int k = 0; k < GESTURE_CALLBACKS; ++k) g.callbacks[b][k] = uint32_t(0x10 * (b + 1) + k);
    g.everyFrame = EVERY;
    g.move = MOVE;
  }
  // Runs a timeline for one button (mirror 1: the right one, the other is then the
  // left); a frame's callbacks are named as for the left button.
  static void Run(const std::vector<Step> &steps, int mirror, const char *what) {
    const uint32_t start = 50000;
    StartGestures(10, 10);
    ScriptCallback out[GESTURE_MAX_FRAME_CALLBACKS];
    // Its result is dropped, so that this first move does not turn up in the timeline's first
    // frame.
    EvaluateGestures(10, 10, out);  // the first frame after the start reports a move
    const int button = mirror, other = 1 - mirror;
    for (const Step &s : steps) {
      // Set before button events as well as frames, since the age of a press is measured between
      // the two.
      SetTestClock(start + uint32_t(s.time));
      switch (s.kind) {
        case DOWN: GestureButtonDown(button, 0, s.x, s.y); break;
        case DOUBLE: GestureButtonDown(button, 1, s.x, s.y); break;
        case UP: GestureButtonUp(button); break;
        case OTHER_DOWN: GestureButtonDown(other, 0, s.x, s.y); break;
        case OTHER_UP: GestureButtonUp(other); break;
        case FRAME: {
          int n = EvaluateGestures(s.x, s.y, out);
          std::string got;
          for (int k = 0; k < n; ++k) {
            if (out[k].hash == EVERY) continue;
            if (!got.empty()) got += " ";
            got += Name(out[k].hash, mirror) + "(" + std::to_string(out[k].args[0]) + "," +
                   std::to_string(out[k].args[1]) + ")";
          }
          // Stops here on an empty frame, as out[n - 1] below would otherwise index before the
          // array.
          ASSERT_GT(n, 0);
          EXPECT_EQ(out[n - 1].hash, EVERY);  // every frame, set up last
          EXPECT_EQ(got, s.expect) << what << (mirror ? " (right)" : " (left)") << " at " << s.time;
          break;
        }
      }
    }
  }
};

// The tables pin both limits from each side. A press at 0 is still waiting at 250 and becomes a
// click or a drag at 251. A cursor 8 pixels away (10 to 18) changes nothing, while 9 pixels (19)
// settles it at once. Press, move and end carry the frame's cursor position; click, drag, double
// and cancel carry the place of the press, hence "L.press(19,10) L.drag(10,10)" in a single frame.
TEST_F(Gestures, TimelinesForBothButtons) {
  struct Timeline {
    const char *what;
    std::vector<Step> steps;
  } timelines[] = {
      {"click once the press is old enough",
       {{0, DOWN, 10, 10, ""}, {16, FRAME, 10, 10, "L.press(10,10)"}, {60, UP, 0, 0, ""},
        {66, FRAME, 10, 10, ""}, {250, FRAME, 10, 10, ""}, {251, FRAME, 10, 10, "L.click(10,10)"},
        {300, FRAME, 10, 10, ""}}},
      {"click early when the cursor moved away",
       {{0, DOWN, 10, 10, ""}, {16, FRAME, 10, 10, "L.press(10,10)"}, {20, UP, 0, 0, ""},
        {32, FRAME, 18, 10, "moved(18,10)"}, {48, FRAME, 19, 10, "L.click(10,10) moved(19,10)"}}},
      {"press, up and moved within one frame",
       {{0, DOWN, 10, 10, ""}, {5, UP, 0, 0, ""}, {16, FRAME, 10, 30, "L.click(10,10) moved(10,30)"}}},
      {"a held press becomes a drag without moving",
       {{0, DOWN, 10, 10, ""}, {16, FRAME, 10, 10, "L.press(10,10)"}, {250, FRAME, 10, 10, ""},
        {251, FRAME, 10, 10, "L.drag(10,10)"}, {267, FRAME, 10, 10, "L.move(10,10)"},
        {283, FRAME, 40, 50, "L.move(40,50) moved(40,50)"}, {290, UP, 0, 0, ""},
        {299, FRAME, 41, 50, "L.end(41,50) moved(41,50)"}, {315, FRAME, 41, 50, ""}}},
      {"moving starts the drag at once",
       {{0, DOWN, 10, 10, ""}, {16, FRAME, 19, 10, "L.press(19,10) L.drag(10,10) moved(19,10)"},
        {32, FRAME, 30, 10, "L.move(30,10) moved(30,10)"}}},
      {"a second press is a double click, and no click follows",
       {{0, DOWN, 10, 10, ""}, {16, FRAME, 10, 10, "L.press(10,10)"}, {60, UP, 0, 0, ""},
        {66, FRAME, 10, 10, ""}, {100, DOUBLE, 10, 10, ""}, {116, FRAME, 10, 10, "L.press(10,10) L.double(10,10)"}, {150, UP, 0, 0, ""},
        {166, FRAME, 10, 10, ""}, {500, FRAME, 10, 10, ""}, {600, FRAME, 10, 10, ""}}},
      {"a double click held does not drag",
       {{0, DOUBLE, 10, 10, ""}, {16, FRAME, 10, 10, "L.press(10,10) L.double(10,10)"},
        {400, FRAME, 40, 10, "moved(40,10)"}, {410, UP, 0, 0, ""}, {420, FRAME, 40, 10, ""}}},
      {"the other button cancels a drag",
       {{0, DOWN, 10, 10, ""}, {16, FRAME, 30, 10, "L.press(30,10) L.drag(10,10) moved(30,10)"},
        {20, OTHER_DOWN, 30, 10, ""}, {32, FRAME, 30, 10, "L.cancel(10,10) moved(30,10)"}, {40, UP, 0, 0, ""},
        {48, FRAME, 30, 10, ""}, {60, OTHER_UP, 0, 0, ""}, {400, FRAME, 30, 10, ""}}},
      {"the other button during a press before the drag",
       {{0, DOWN, 10, 10, ""}, {16, FRAME, 10, 10, "L.press(10,10)"}, {20, OTHER_DOWN, 10, 10, ""},
        {32, FRAME, 10, 10, "moved(10,10)"}, {40, UP, 0, 0, ""}, {400, FRAME, 10, 10, ""}}},
  };
  // Each timeline begins again at the same start time. One of them ends with its button still
  // held, so the next relies on StartGestures in Run to begin afresh.
  for (int mirror = 0; mirror < 2; ++mirror)
    for (const Timeline &t : timelines) Run(t.steps, mirror, t.what);
}

// The cursor stays at the start position throughout, so the move in the first frame comes from the
// start alone and the second frame has none.
TEST_F(Gestures, FirstFrameMovesThenEveryFrameWithTheButtons) {
  StartGestures(100, 200);
  ScriptCallback out[GESTURE_MAX_FRAME_CALLBACKS];
  ASSERT_EQ(EvaluateGestures(100, 200, out), 2);
  EXPECT_EQ(out[0].hash, uint32_t(MOVE));
  EXPECT_EQ(out[1].hash, uint32_t(EVERY));
  ASSERT_EQ(out[1].argc, 4);
  EXPECT_EQ(out[1].args[0], 100);
  EXPECT_EQ(out[1].args[1], 200);
  GestureButtonDown(GESTURE_RIGHT, 0, 100, 200);
  int n = EvaluateGestures(100, 200, out);
  // The press of the right button and the every-frame callback, in that order.
  ASSERT_EQ(n, 2);
  EXPECT_EQ(out[1].args[2], 0);  // left down
  EXPECT_EQ(out[1].args[3], 1);  // right down
  // Callbacks without a hash are not set up at all.
  ::Gestures().everyFrame = 0;
  ::Gestures().callbacks[GESTURE_RIGHT][GESTURE_PRESS] = 0;
  // The click hash is still set, but the clock has not been advanced here and the cursor has not
  // moved, so no click is due yet and the count is 0.
  GestureButtonUp(GESTURE_RIGHT);
  EXPECT_EQ(EvaluateGestures(100, 200, out), 0);
}

// Codes 33, 34 and 147 add 1, 2 and 4 to the third argument, so all three together give 7. Code
// 132 has no bit here and must not cause a wheel callback.
TEST_F(Gestures, WheelAndSpaceBits) {
  ::Gestures().wheelKeys = WHEEL;
  StartGestures(0, 0);
  ScriptCallback out[GESTURE_MAX_FRAME_CALLBACKS];
  struct Case {
    std::vector<int> codes;
    int bits;
  } cases[] = {{{33}, 1}, {{34}, 2}, {{147}, 4}, {{33, 34, 147}, 7}, {{132}, 0}};
  for (const Case &c : cases) {
    for (int code : c.codes) Input().pressTime[code] = 1;
    // The press times written above reach the evaluation through this snapshot.
    SnapshotInput();
    int n = EvaluateGestures(0, 0, out);
    if (c.bits) {
      // The wheel callback comes first, even in the first case, where the move after the start is
      // still due.
      ASSERT_EQ(out[0].hash, uint32_t(WHEEL));
      EXPECT_EQ(out[0].args[2], c.bits);
    } else {
      EXPECT_NE(out[0].hash, uint32_t(WHEEL));
    }
    // A second snapshot without new presses: the same key must not be reported twice.
    SnapshotInput();
    n = EvaluateGestures(0, 0, out);
    EXPECT_NE(out[0].hash, uint32_t(WHEEL));  // consumed
    // The every-frame callback is still set up, so out[0] was filled by this call and is not left
    // over from the one before.
    EXPECT_GT(n, 0);
  }
}

}  // namespace
