// Click-region decisions: arrow-key navigation over layouts, shortcut keys, the depth
// rules, the per-frame callback bits, clicks and the default callbacks, leaving and
// entering, and the mouse mode after a reset. The cursor placement is recorded and
// moves the test's mouse the way the engine's does.
#include <gtest/gtest.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "core/interp/interp_hooks.h"
#include "core/interp/script_clock.h"
#include "core/interp/script_thread.h"
#include "shell/click_regions.h"
#include "shell/input_state.h"
#include "tests/core/interp_support/interp_env.h"

namespace {

std::vector<std::pair<int, int>> g_placed;  // every cursor placement asked for

void PlaceMouse(int x, int y) {
  g_placed.push_back({x, y});
  InputState &s = Input();
  s.mouseX = s.snapMouseX = x == -10000 ? s.realX : x;
  s.mouseY = s.snapMouseY = x == -10000 ? s.realY : y;
}

enum { VK_L = 0x25, VK_U = 0x26, VK_R = 0x27, VK_D = 0x28 };
enum : uint32_t { ENTER = 0x1000, LEAVE = 0x2000, CLICK = 0x3000 };

struct Box {
  int id, x, y, w, h, key;
};

class Regions : public InterpTest {
 protected:
  ScriptThread *t = nullptr;
  void SetUp() override {
    InterpTest::SetUp();
    ResetInputState();
    Input().inputDisabled = 0;
    Hooks().input.setMousePosition = PlaceMouse;
    g_placed.clear();
    t = BareMain();
    ResetClickRegions();
    SetTestClock(TestClock() + CLICK_MOUSE_MODE_MS);  // past the mouse-only time
    Mouse(-500, -500);
  }
  void TearDown() override {
    FreeClickRegions(t);
    InterpTest::TearDown();
  }
  // Regions with enter, leave and click hashes made from their ids.
  void Layout(const std::vector<Box> &boxes) {
    for (const Box &b : boxes) {
      ClickRegion r = {};
      r.id = b.id;
      r.x = b.x, r.y = b.y, r.w = b.w, r.h = b.h;
      r.key = b.key;
      r.onEnter = ENTER + uint32_t(b.id);
      r.onLeave = LEAVE + uint32_t(b.id);
      r.onClick = CLICK + uint32_t(b.id);
      r.depth = t->depth;
      ASSERT_TRUE(AddClickRegion(t, r));
    }
  }
  ClickRegion *Region(int id) {
    for (ClickRegion *r = t->clickRegions; r; r = r->next)
      if (r->id == id) return r;
    return nullptr;
  }
  static void Mouse(int x, int y) {
    InputState &s = Input();
    s.mouseX = s.snapMouseX = s.realX = x;
    s.mouseY = s.snapMouseY = s.realY = y;
  }
  static void Keyboard(int vk) {
    SetMouseActive(0);
    Input().lastKey = vk;
  }
  CallFrame *Frame() { return CurrentFrame(); }
  int FocusId() { return Frame()->clickFocus ? Frame()->clickFocus->id : 0; }
  // One areaevent_check: "" when nothing is called back, else hash and arguments.
  std::string Check() {
    ScriptCallback c = {};
    if (!CheckClickRegions(&c)) return "";
    std::string s = std::to_string(c.hash >> 12) + ":" + std::to_string(c.hash & 0xFFF);
    for (int k = 0; k < c.argc; ++k) s += " " + std::to_string(c.args[k]);
    return s;
  }
};

TEST_F(Regions, ArrowKeysMoveTheFocusToTheNearestRegion) {
  const Box row[] = {{1, 0, 0, 80, 40, 'A'}, {2, 100, 0, 80, 40, 'B'}, {3, 200, 0, 80, 40, 'C'}};
  const Box column[] = {{1, 0, 0, 80, 40, 'A'}, {2, 0, 100, 80, 40, 'B'}, {3, 10, 200, 80, 40, 'C'}};
  struct Case {
    const char *what;
    std::vector<Box> layout;
    int focus, key, expectFocus;
    int cursorX, cursorY;  // -1: the cursor is not placed
  } cases[] = {
      {"right in a row", {row[0], row[1], row[2]}, 2, VK_R, 3, 240, 20},
      {"right at the end", {row[0], row[1], row[2]}, 3, VK_R, 3, -1, -1},
      {"left in a row", {row[0], row[1], row[2]}, 2, VK_L, 1, 40, 20},
      {"pad 6 is right", {row[0], row[1], row[2]}, 1, 0x66, 2, 140, 20},
      {"pad 4 is left", {row[0], row[1], row[2]}, 3, 0x64, 2, 140, 20},
      {"up in a row", {row[0], row[1], row[2]}, 2, VK_U, 2, -1, -1},
      {"down a column", {column[0], column[1], column[2]}, 1, VK_D, 2, 40, 120},
      {"pad 2 is down", {column[0], column[1], column[2]}, 2, 0x62, 3, 50, 220},
      {"pad 8 is up", {column[0], column[1], column[2]}, 3, 0x68, 2, 40, 120},
      {"other keys do not move", {row[0], row[1], row[2]}, 2, 'X', 2, -1, -1},
      {"the nearest wins", {{1, 0, 0, 80, 40, 1}, {2, 300, 0, 80, 40, 2}, {3, 150, 10, 80, 40, 3}}, 1, VK_R, 3, 190, 30},
      {"the first of equals wins", {{1, 0, 0, 80, 40, 1}, {2, 100, 0, 80, 40, 2}, {3, 100, 10, 80, 40, 3}}, 1, VK_R, 2,
       140, 20},
      // Diagonal down-right with 10 of 40 rows in common: only the edge pass reaches it,
      // and only while no region overlaps by more than half.
      {"diagonal by the edge pass", {{1, 0, 0, 80, 40, 1}, {2, 100, 30, 80, 40, 2}}, 1, VK_R, 2, 140, 50},
      {"overlap pass first", {{1, 0, 0, 80, 40, 1}, {2, 100, 30, 80, 40, 2}, {3, 300, 0, 80, 40, 3}}, 1, VK_R, 3,
       340, 20},
      {"edge within 16 pixels", {{1, 0, 0, 80, 40, 1}, {2, 16, 35, 80, 40, 2}}, 1, VK_R, 1, -1, -1},
      {"edge beyond 16 pixels", {{1, 0, 0, 80, 40, 1}, {2, 17, 35, 80, 40, 2}}, 1, VK_R, 2, 57, 55},
      {"half of the other's height", {{1, 0, 0, 80, 100, 1}, {2, 5, 90, 80, 21, 2}}, 1, VK_R, 1, -1, -1},
      {"more than half of the other's height", {{1, 0, 0, 80, 100, 1}, {2, 5, 89, 80, 21, 2}}, 1, VK_R, 2, 45, 99},
      {"regions without a key are passed over", {{1, 0, 0, 80, 40, 1}, {2, 100, 0, 80, 40, 0}}, 1, VK_R, 1, -1, -1},
      {"the focus's id is passed over", {{1, 0, 0, 80, 40, 1}, {1, 100, 0, 80, 40, 2}}, 1, VK_R, 1, -1, -1},
      {"9999 away is too far", {{1, 0, 0, 80, 40, 1}, {2, 9999, 0, 80, 40, 2}}, 1, VK_R, 1, -1, -1},
      {"9998 away is reached", {{1, 0, 0, 80, 40, 1}, {2, 9998, 0, 80, 40, 2}}, 1, VK_R, 2, 10038, 20},
  };
  for (const Case &c : cases) {
    FreeClickRegions(t);
    Layout(c.layout);
    Frame()->clickFocus = Region(c.focus);
    g_placed.clear();
    Mouse(-500, -500);
    Keyboard(c.key);
    EXPECT_EQ(Check(), "") << c.what;  // the mouse lies outside: nothing is entered
    EXPECT_EQ(FocusId(), c.expectFocus) << c.what;
    if (c.cursorX < 0) {
      EXPECT_TRUE(g_placed.empty()) << c.what;
    } else {
      ASSERT_EQ(g_placed.size(), 1u) << c.what;
      EXPECT_EQ(g_placed[0], std::make_pair(c.cursorX, c.cursorY)) << c.what;
    }
  }
}

TEST_F(Regions, FocusStartsAtTheAnchorOrTheFirstRegionWithAKeyAndFollowsTheOrigin) {
  Layout({{1, 0, 0, 80, 40, 0}, {2, 100, 0, 80, 40, 'B'}, {3, 200, 0, 80, 40, 'C'}});
  t->clickOriginX = 50;
  t->clickOriginY = 10;
  Keyboard(0);
  EXPECT_EQ(Check(), "");
  EXPECT_EQ(FocusId(), 2);
  EXPECT_EQ(Frame()->clickAnchor, Region(2));
  ASSERT_EQ(g_placed.size(), 1u);
  EXPECT_EQ(g_placed[0], std::make_pair(190, 30));  // centre plus origin
  // The cursor now stands on region 2: it is entered (region coordinates are relative).
  EXPECT_EQ(Check(), "1:2 2 100 0 80 40");
  Frame()->clickFocus = nullptr;
  Frame()->clickAnchor = Region(3);
  g_placed.clear();
  Keyboard(0);
  Check();
  EXPECT_EQ(FocusId(), 3);
  EXPECT_EQ(g_placed.at(0), std::make_pair(290, 30));
}

// A shortcut key hovers its region and moves the cursor there; the next press of the
// key clicks it; the focus stays while the cursor stays on the region.
TEST_F(Regions, ShortcutKeyHoversThenClicks) {
  Layout({{1, 0, 0, 80, 40, 'A'}, {2, 100, 0, 80, 40, 'B'}});
  t->clickOriginX = 20;
  Keyboard('B');
  EXPECT_EQ(Check(), "");  // focus to the anchor first, then to B; the mouse is elsewhere
  EXPECT_EQ(FocusId(), 2);
  EXPECT_EQ(g_placed.back(), std::make_pair(160, 20));
  EXPECT_EQ(Region(2)->keyHover, 1);
  std::vector<std::string> frames;
  for (int k = 0; k < 3; ++k) frames.push_back(Check());
  EXPECT_EQ(frames, (std::vector<std::string>{"1:2 2 100 0 80 40", "", ""}));
  EXPECT_EQ(Region(2)->state, CLICK_HOVERED);
  EXPECT_EQ(Region(2)->keyHover, 1);
  Keyboard('B');
  EXPECT_EQ(Check(), "3:2 2 100 0 80 40");
  EXPECT_EQ(Region(2)->state, CLICK_CLICKED);
  EXPECT_EQ(g_placed.back(), std::make_pair(-10000, -10000));  // back to the real mouse
  // The mouse moving returns to mouse mode: the key hover ends.
  SetMouseActive(1);
  Mouse(500, 500);
  EXPECT_EQ(Check(), "2:2 2 100 0 80 40");
  EXPECT_EQ(Region(2)->keyHover, 0);
}

TEST_F(Regions, NoKeyboardFocusRightAfterAReset) {
  Layout({{1, 0, 0, 80, 40, 'A'}});
  ResetClickRegions();
  Layout({{1, 0, 0, 80, 40, 'A'}});
  SetTestClock(TestClock() + CLICK_MOUSE_MODE_MS - 1);
  Keyboard(VK_R);
  EXPECT_EQ(Check(), "");
  EXPECT_EQ(FocusId(), 0);
  EXPECT_TRUE(g_placed.empty());
  SetTestClock(TestClock() + 1);
  Keyboard(VK_R);
  Check();
  EXPECT_EQ(FocusId(), 1);
}

TEST_F(Regions, ClicksLeavingAndEntering) {
  Layout({{1, 0, 0, 80, 40, 0}, {2, 100, 0, 80, 40, 0}});
  CallFrame *f = Frame();
  f->clickDefault[CLICK_DEFAULT_LEFT] = 0x4001;
  f->clickDefault[CLICK_DEFAULT_RIGHT] = 0x4002;
  f->clickDefault[CLICK_DEFAULT_THIRD] = 0x4003;
  t->clickOriginX = 5;
  t->clickOriginY = 7;
  struct Step {
    int mx, my;
    int decide, cancel, third;
    const char *expect;
  } steps[] = {
      {10, 10, 0, 0, 0, "1:1 1 0 0 80 40"},  // enter 1 at (5, 3)
      {11, 10, 0, 0, 0, ""},                 // still on it
      {11, 10, 1, 0, 0, "3:1 1 0 0 80 40"},  // click with its own values
      {11, 10, 1, 0, 0, "4:1 6 3"},          // clicked, not hovered: the left default
      {110, 10, 0, 0, 0, "2:1 1 0 0 80 40"},  // leave 1 first
      {110, 10, 0, 0, 0, "1:2 2 100 0 80 40"},
      {110, 10, 0, 1, 0, "4:2 105 3"},
      {110, 10, 0, 0, 1, "4:3 105 3"},
      {110, 10, 1, 1, 1, "3:2 2 100 0 80 40"},  // decide goes first
      {300, 300, 0, 0, 0, "2:2 2 100 0 80 40"},
      {300, 300, 0, 0, 0, ""},
  };
  for (const Step &s : steps) {
    Mouse(s.mx, s.my);
    t->pressDecide = uint32_t(s.decide);
    t->pressCancel = uint32_t(s.cancel);
    t->pressSkip = uint32_t(s.third);
    EXPECT_EQ(Check(), s.expect) << s.mx << "," << s.my;
    EXPECT_EQ(t->pressDecide | t->pressCancel | t->pressSkip, 0u);  // the flags are taken
  }
  // Without defaults a cancel or third press falls through to the region rules.
  f->clickDefault[CLICK_DEFAULT_RIGHT] = f->clickDefault[CLICK_DEFAULT_THIRD] = 0;
  Mouse(10, 10);
  t->pressCancel = 1;
  EXPECT_EQ(Check(), "1:1 1 0 0 80 40");
}

TEST_F(Regions, DepthRules) {
  Layout({{1, 0, 0, 80, 40, 0}});  // made at depth 0
  Mouse(10, 10);
  EXPECT_EQ(Check(), "1:1 1 0 0 80 40");
  PushCallFrame(t);  // a deeper call checks: the outer region neither clicks nor enters
  Frame()->clickDefault[CLICK_DEFAULT_LEFT] = 0x4001;
  t->pressDecide = 1;
  EXPECT_EQ(Check(), "4:1 10 10");
  Mouse(200, 200);
  EXPECT_EQ(Check(), "2:1 1 0 0 80 40");  // but leaving it is reported
  Mouse(10, 10);
  EXPECT_EQ(Check(), "");
  Layout({{2, 0, 0, 40, 40, 0}});  // made at depth 1: the first region covering the point
  EXPECT_EQ(Check(), "1:2 2 0 0 40 40");
  t->depth = 0;  // back in the outer frame, the deeper region still reacts
  SetCurrentFrame(&t->frames[0]);
  t->pressDecide = 1;
  EXPECT_EQ(Check(), "3:2 2 0 0 40 40");
}

TEST_F(Regions, PerFrameCallbackBits) {
  Mouse(10, 10);
  struct Case {
    std::vector<int> codes;
    int bits;
  } cases[] = {
      {{33}, 1}, {{34}, 2}, {{147}, 4}, {{132}, 8}, {{133}, 16}, {{33, 133}, 17}, {{33, 34, 147, 132, 133}, 31},
      {{130}, 0}, {{134}, 0},
  };
  Frame()->clickDefault[CLICK_DEFAULT_FRAME] = 0x4004;
  for (const Case &c : cases) {
    for (int code : c.codes) Input().pressTime[code] = 1;
    SnapshotInput();
    EXPECT_EQ(Check(), c.bits ? "4:4 10 10 " + std::to_string(c.bits) : "") << c.bits;
    SnapshotInput();  // consumed: the next pass sees nothing
    EXPECT_EQ(Check(), "");
  }
  // Without a per-frame callback nothing is consumed.
  Frame()->clickDefault[CLICK_DEFAULT_FRAME] = 0;
  Input().pressTime[33] = 1;
  SnapshotInput();
  Check();
  EXPECT_NE(KeyPressedRecently(33), 0u);
}

TEST_F(Regions, ResetFreesRegionsAndForgetsFocusInEveryFrame) {
  Layout({{1, 0, 0, 80, 40, 'A'}});
  t->frames[0].clickFocus = t->frames[0].clickAnchor = Region(1);
  t->frames[0].clickDefault[CLICK_DEFAULT_FRAME] = 0x4004;
  t->clickOriginX = 9;
  PushCallFrame(t);
  Frame()->clickDefault[CLICK_DEFAULT_LEFT] = 0x4001;
  Frame()->clickDefault[CLICK_DEFAULT_FRAME] = 0x4004;
  SetMouseActive(0);
  Input().lastKey = 'Q';
  ResetClickRegions();
  EXPECT_EQ(t->clickRegions, nullptr);
  EXPECT_EQ(t->frames[0].clickFocus, nullptr);
  EXPECT_EQ(t->frames[0].clickAnchor, nullptr);
  EXPECT_EQ(t->clickOriginX, 0);
  EXPECT_EQ(Frame()->clickDefault[CLICK_DEFAULT_LEFT], 0u);
  EXPECT_EQ(Frame()->clickDefault[CLICK_DEFAULT_FRAME], 0x4004u);  // the per-frame one stays
  EXPECT_EQ(GetMouseActive(), 1);
  EXPECT_EQ(TakeLastKey(), 0);
}

TEST_F(Regions, CountsAndCoordinatesAreBounded) {
  ClickRegion r = {};
  r.w = r.h = 10;
  for (int k = 0; k < CLICK_REGION_LIMIT; ++k) ASSERT_TRUE(AddClickRegion(t, r));
  EXPECT_FALSE(AddClickRegion(t, r));
  EXPECT_EQ(ClickRegionCount(t), CLICK_REGION_LIMIT);
  FreeClickRegions(t);
  Layout({{1, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, 'A'}, {2, INT32_MAX, INT32_MIN, -5, -5, 'B'}});
  EXPECT_EQ(Region(1)->x, -CLICK_COORD_LIMIT);
  EXPECT_EQ(Region(1)->w, CLICK_COORD_LIMIT);
  t->clickOriginX = ClampClickCoord(INT32_MAX);
  Mouse(INT32_MAX, INT32_MIN);
  for (int key : {0, int(VK_L), int(VK_R), int(VK_U), int(VK_D), int('A'), int('B')}) {
    Keyboard(key);
    Check();  // no overflow, whatever it decides
  }
  SetMouseActive(1);
  for (int k = 0; k < 3; ++k) Check();
}

}  // namespace
