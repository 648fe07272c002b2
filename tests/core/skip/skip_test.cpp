// Skip and auto modes: the mode setter, the skip decision over all its inputs with its
// side effects, the composition of frames while skipping (AGGSKIP), waits of the main
// thread ended by forced skip, the skip built-ins' results from an assembled script,
// and FastModeFlg_AR in the registry. Input comes from a fake of the input hooks.
#include <gtest/gtest.h>

#include <fstream>

#include "core/interp/builtin_table.h"
#include "core/interp/interp_hooks.h"
#include "core/interp/interp_loop.h"
#include "core/interp/script_error.h"
#include "core/interp/script_stack.h"
#include "core/interp/script_thread.h"
#include "core/skip/skip_modes.h"
#include "tests/core/interp_support/interp_env.h"
#ifdef _WIN32
#include "core/config/config_keys.h"
#include "core/config/registry.h"
#endif

namespace {

// The first four fields are the input a test sets up, and the last four count what the code under
// test did with it. The tests fill it by position, so the order matters.
struct FakeInput {
  int capsSkip, capsAuto, cancelHeld, ctrlHeld;
  int consumed, capsOff, pumps, synthesized;
};
FakeInput g_in;
int32_t g_tuva, g_aggSkip;

int CapsSkip() { return g_in.capsSkip; }
int CapsAuto() { return g_in.capsAuto; }
// Only the cancel code 131 and the Ctrl code 0x11 can be held; any other key reads as up.
int Held(int code) { return (code == 131 && g_in.cancelHeld) || (code == 0x11 && g_in.ctrlHeld); }
// Asking for a recent press uses it up in the real input, so the fake counts the questions and
// reports no press.
uint32_t Pressed(int) {
  ++g_in.consumed;
  return 0;
}
// Only switching Caps Lock off is counted.
void SetCaps(int on) {
  if (!on) ++g_in.capsOff;
}
int Pump() { return ++g_in.pumps, 0; }
void Synthesize() { ++g_in.synthesized; }
int32_t Tuva() { return g_tuva; }
int32_t AggSkip() { return g_aggSkip; }
const SkipSettings kSettings = {Tuva, AggSkip, nullptr};

class SkipModes : public InterpTest {
 protected:
  void SetUp() override {
    InterpTest::SetUp();
    g_in = FakeInput();
    g_tuva = g_aggSkip = 0;
    InputHooks &in = Hooks().input;
    in.isCapsSkip = CapsSkip;
    in.isCapsAuto = CapsAuto;
    in.keyHeld = Held;
    in.keyPressedRecently = Pressed;
    in.setCapsLockState = SetCaps;
    in.synthesizeSkipPress = Synthesize;
    Hooks().shell.pumpMessages = Pump;
    InstallSkipInterpHooks();
    RegisterSkipBuiltins();
    // Setting the settings also drops the cached AGGSKIP value, so one test's setting does not
    // reach the next.
    SetSkipSettings(&kSettings);
    Skip() = SkipState();
  }
};

TEST_F(SkipModes, TheModeSetterClearsStickyThenSetsTheModesFlags) {
  // Mode 1 forces skipping unless ar is set, when it skips read lines only. Mode 5 does so only
  // when ar and tuva are both set. Modes 0 and 7 clear everything, and the unknown mode 9 clears
  // sticky alone.
  struct Row {
    int mode, ar, tuva;
    int forced, read, autoPlay, sticky;
  } rows[] = {
      {0, 0, 0, 0, 0, 0, 0}, {7, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 1, 0, 0, 0}, {1, 1, 0, 0, 1, 0, 0},
      {2, 0, 0, 0, 1, 0, 0}, {3, 0, 0, 0, 0, 1, 0}, {4, 0, 0, 1, 0, 0, 0}, {5, 1, 0, 1, 0, 0, 0},
      {5, 1, 1, 0, 1, 0, 0}, {5, 0, 1, 1, 0, 0, 0}, {6, 0, 0, 1, 0, 0, 1}, {9, 0, 0, 1, 1, 1, 0},
  };
  for (const Row &r : rows) {
    SkipState &s = Skip();
    // All flags start at 1, so a 0 afterwards was cleared by the setter and not just left over.
    s.forced = s.skipRead = s.autoPlay = s.sticky = 1;
    s.fastModeAR = r.ar;
    g_tuva = r.tuva;
    SetSkipMode(r.mode);
    EXPECT_EQ(s.forced, r.forced) << r.mode << r.ar << r.tuva;
    EXPECT_EQ(s.skipRead, r.read) << r.mode << r.ar << r.tuva;
    EXPECT_EQ(s.autoPlay, r.autoPlay) << r.mode << r.ar << r.tuva;
    EXPECT_EQ(s.sticky, r.sticky) << r.mode << r.ar << r.tuva;
  }
  SetSkipMode(6);
  // Mode 4 after mode 6 keeps forced skipping but must drop the sticky flag.
  SetSkipMode(4);
  EXPECT_EQ(Skip().forced, 1);
  EXPECT_EQ(Skip().sticky, 0);
}

// The skip state and input before a decision, and what the decision leaves.
struct DecisionRow {
  const char *name;
  SkipState state;
  int capsSkip, capsAuto, cancelHeld;
  int answer, skipReadAfter, cancelled;  // cancelled: presses used up, Caps Lock off, a pump
};

// forced, skipRead, lineRead, autoPlay, sticky, next, prev, autoModeConfig, AR, disable
const DecisionRow kDecisions[] = {
    {"disabled", {1, 1, 1, 1, 1, 0, 0, 1, 0, 1}, 1, 1, 0, 0, 1, 0},
    {"forced", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0, 1, 0, 0},
    {"sticky", {0, 0, 0, 0, 1, 0, 0, 0, 0, 0}, 0, 0, 0, 1, 0, 0},
    {"read line", {0, 1, 1, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 1, 1, 1, 0},
    {"unread line", {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0, 0, 0, 0},
    {"caps read line", {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, 1, 0, 0, 1, 0, 0},
    {"caps cancel", {0, 1, 1, 0, 0, 0, 0, 0, 0, 0}, 1, 0, 1, 0, 0, 1},
    {"caps unread", {0, 0, 0, 1, 0, 0, 0, 1, 0, 0}, 1, 0, 0, 0, 0, 0},
    {"auto slow", {0, 0, 0, 1, 0, 0, 0, 0, 0, 0}, 0, 0, 0, 0, 0, 0},
    {"auto ends waits", {0, 0, 0, 1, 0, 0, 0, 1, 0, 0}, 0, 0, 0, 1, 0, 0},
    {"caps auto", {0, 0, 0, 0, 0, 0, 0, 1, 0, 0}, 0, 1, 0, 1, 0, 0},
    {"nothing", {0, 0, 1, 0, 0, 0, 0, 1, 0, 0}, 0, 0, 1, 0, 0, 0},
};

TEST_F(SkipModes, TheSkipDecisionTakesItsStepsWithTheirSideEffects) {
  for (const DecisionRow &r : kDecisions) {
    // The decision can change the state, so each row starts from its own copy. In "caps cancel"
    // skipRead goes from 1 to 0, while "read line" has cancel held without Caps Lock and goes on
    // skipping.
    Skip() = r.state;
    g_in = FakeInput{r.capsSkip, r.capsAuto, r.cancelHeld, 0, 0, 0, 0, 0};
    EXPECT_EQ(ShouldSkip(), r.answer) << r.name;
    EXPECT_EQ(Skip().skipRead, r.skipReadAfter) << r.name;
    // A cancel uses up three kinds of press, so that the key which ended skipping does not act
    // again; the other rows must use up none.
    EXPECT_EQ(g_in.consumed, r.cancelled ? 3 : 0) << r.name;
    EXPECT_EQ(g_in.capsOff, r.cancelled) << r.name;
    EXPECT_EQ(g_in.pumps, r.cancelled) << r.name;
  }
}

TEST_F(SkipModes, TheLoopsInlineFormsAreTheSameDecision) {
  for (const DecisionRow &r : kDecisions) {
    // Both hooks are checked against the same table, with state and input set afresh for each,
    // since the first call may have changed them.
    for (int form = 0; form < 2; ++form) {
      Skip() = r.state;
      g_in = FakeInput{r.capsSkip, r.capsAuto, r.cancelHeld, 0, 0, 0, 0, 0};
      int answer = form ? Hooks().skip.skipActsAsDecide() : Hooks().skip.skipEndsWait();
      EXPECT_EQ(answer, r.answer) << r.name << form;
      EXPECT_EQ(Skip().skipRead, r.skipReadAfter) << r.name << form;
      EXPECT_EQ(g_in.capsOff, r.cancelled) << r.name << form;
    }
  }
}

TEST_F(SkipModes, FramesAreComposedEveryNthWhileSkipping) {
  // A setting of n composes every (n + 1)th frame, at most every 4th: of 12 frames 1 gives 6, 2
  // gives 4, and both 3 and 9 give 3. Zero or less composes all. Sticky composes none, even with
  // skipping disabled.
  struct Row {
    const char *name;
    int32_t aggSkip;
    SkipState state;
    int composedOf12, skipReadAfter;
  } rows[] = {
      {"no setting", 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 12, 0},
      {"negative setting", -5, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 12, 0},
      {"forced, 1: every 2nd", 1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 6, 0},
      {"forced, 2: every 3rd", 2, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 4, 0},
      {"forced, 3: every 4th", 3, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 3, 0},
      {"forced, 9: every 4th", 9, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 3, 0},
      {"sticky: none", 1, {1, 0, 0, 0, 1, 0, 0, 0, 0, 0}, 0, 0},
      {"sticky and disabled: none", 0, {1, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 0, 0},
      {"disabled: all", 1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 12, 0},
      {"read line", 1, {0, 1, 1, 0, 0, 0, 0, 0, 0, 0}, 6, 1},
      {"unread line", 1, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, 12, 0},
      {"auto ending waits", 1, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0}, 6, 0},
      {"auto slow", 1, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0}, 12, 0},
      {"nothing", 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 12, 0},
  };
  for (const Row &r : rows) {
    g_aggSkip = r.aggSkip;
    SetSkipSettings(&kSettings);  // forgets the cached setting
    Skip() = r.state;
    int composed = 0;
    // The hook answers 0 or 1, so the sum is the number of composed frames.
    for (int32_t frame = 0; frame < 12; ++frame) composed += Hooks().frame.composeThisFrame(frame);
    EXPECT_EQ(composed, r.composedOf12) << r.name;
    EXPECT_EQ(Skip().skipRead, r.skipReadAfter) << r.name;
  }
  g_aggSkip = 1;  // the setting is read once and kept
  SetSkipSettings(&kSettings);
  EXPECT_EQ(AggSkipEvery(), 2);
  g_aggSkip = 3;
  // A fresh read of 3 would give 4; the cached answer stays until the settings are set again.
  EXPECT_EQ(AggSkipEvery(), 2);
}

int g_compositions;
void CountComposition() { ++g_compositions; }

TEST_F(SkipModes, TheLoopComposesThroughTheSkipDecision) {
  g_aggSkip = 1;
  SetSkipSettings(&kSettings);
  // Stands in for the sprite update, so each call means the loop let a frame be composed.
  Hooks().frame.updateSprites = CountComposition;
  g_compositions = 0;
  SetSkipMode(4);
  StartAt(0, "SKIPWAIT", "$idle@GLOBAL");
  RunAll(20);  // 21 granted frames (the last pass ends after its frame): 0, 2, ..., 20
  EXPECT_EQ(g_compositions, 11);
}

TEST_F(SkipModes, ForcedSkipEndsTheMainThreadsWaitOnly) {
  SetSkipMode(4);
  StartAt(0, "SKIPWAIT", "$main@GLOBAL");
  // Thread 3 runs the same kind of wait under the same forced skip, which shows that only thread 0
  // is let go early.
  StartAt(3, "SKIPWAIT", "$t3@GLOBAL");
  EXPECT_EQ(RunAll(), RUN_OVER);
  ASSERT_EQ(Marks().size(), 2u);
  EXPECT_EQ(Marks()[0].thread, 0);
  EXPECT_EQ(Marks()[0].pass, 1);  // the first retry, in the second pass
  EXPECT_EQ(Marks()[1].thread, 3);
  // Thread 3 sat out its wait, so its mark comes at least 45 clock units after the main thread's.
  EXPECT_GE(Marks()[1].clock - Marks()[0].clock, 45);
}

TEST_F(SkipModes, TheSkipBuiltinsGiveTheirResults) {
  StartMain("SKIPBI");
  EXPECT_EQ(RunAll(), RUN_OVER);
  int rows = 0;
  // The number of rows comes from a file beside the script. If it can't be read, rows is 0 and the
  // next check stops the test instead of passing with nothing checked.
  std::ifstream("rows.txt") >> rows;
  ASSERT_GT(rows, 0);
  for (int k = 0; k < rows; ++k) {
    char name[16];
    snprintf(name, sizeof name, "row%02d", k);
    // Each row of the script leaves its own mark, "row00" onwards, so a wrong result shows up by
    // name.
    EXPECT_EQ(Hits(name), 1) << name;
  }
  EXPECT_EQ(Hits("end"), 1);
  EXPECT_EQ(g_in.synthesized, 1);  // nextsel_skip pressed the skip key only with the flag
}

TEST_F(SkipModes, CtrlHeldHidesTheStatusAndAScriptErrorEndsSkipping) {
  BareMain();
  SetSkipMode(4);
  const BuiltinEntry *stat = FindBuiltin(BUILTIN_KEY("get_fast_stat"));
  ASSERT_NE(stat, nullptr);
  // A call without arguments, which lets the handler run without a script.
  const BuiltinCall none = {0, StackPointer(), 0};
  for (int ctrl : {1, 0}) {
    g_in.ctrlHeld = ctrl;
    EXPECT_EQ(stat->handler(none), 0);
    // Forced skipping is on in both rounds, yet the status reads 0 while Ctrl is held.
    EXPECT_EQ(StackTop()->value.i, ctrl ? 0 : 1);
    // The handler leaves its result on the stack, so it is taken off before the next round.
    PopValue();
  }
  // Forced is still 1 from mode 4, so the error has both flags to clear.
  Skip().autoPlay = 1;
  ScriptError("test : error");
  EXPECT_EQ(Skip().forced, 0);
  EXPECT_EQ(Skip().autoPlay, 0);
}

#ifdef _WIN32
TEST_F(SkipModes, FastModeConfigWritesTheRegistryValueAsText) {
  InstallSkipHooks();  // the engine's wiring: the per-user registry
  char text[32];
  // Writing 1 and then 0 shows that an existing value is overwritten.
  for (int flag : {1, 0}) {
    SetFastModeAR(flag);
    // The default "none" matches neither expected text, so a value that was not written fails the
    // check.
    RegReadUserString(GetRegGlobalKey(), GetRegLocalKey(), "FastModeFlg_AR", "none", text, sizeof text);
    EXPECT_STREQ(text, flag ? "1" : "0");
    EXPECT_EQ(GetFastModeAR(), flag);
  }
}
#endif

}  // namespace
