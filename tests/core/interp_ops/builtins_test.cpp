// The dispatcher's epilogue, retries of waiting built-ins, unknown keys, and the inline
// built-ins on a clock the test drives: each pass sleeps, and each sleep moves the
// clock on by one millisecond.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "core/interp/builtin_shape.h"
#include "core/interp/builtin_table.h"
#include "core/interp/debug_log.h"
#include "core/interp/interp_hooks.h"
#include "core/interp/interp_loop.h"
#include "core/interp/script_clock.h"
#include "core/interp/script_object.h"
#include "core/interp/script_stack.h"
#include "core/interp/script_thread.h"
#include "tests/core/interp_support/interp_env.h"
#include "tests/support/test_files.h"

namespace {

// Adds up every argument and pushes the total, so a call with no arguments still leaves a result,
// 0. It serves both test_sum and test_shape, so those two differ only in the shape they are
// registered with.
int Sum(const BuiltinCall &c) {
  int32_t sum = 0;
  for (int k = 0; k < c.n; ++k) sum += ArgInt(c, k);
  PushInt(sum);
  return 0;
}

// What one call of Retry saw: its two arguments, the pass it ran in and the code position of the
// calling frame. Comparing the entries shows whether a repeated call starts from the same state.
struct RetryCall {
  int32_t first, second;
  int pass;
  const uint8_t *code;
};
std::vector<RetryCall> g_retries;

// Asks to be run again by returning 1 without pushing anything. The call is recorded before the
// size is tested, so calls one and two see sizes 1 and 2 and wait, while the third sees 3, pushes
// the product and returns 0.
int Retry(const BuiltinCall &c) {
  g_retries.push_back({ArgInt(c, 0), ArgInt(c, 1), PassCount(), CurrentFrame()->code});
  if (g_retries.size() < 3) return 1;
  PushInt(ArgInt(c, 0) * ArgInt(c, 1));
  return 0;
}

// The shapes matter to the tests: "..." takes any number of arguments, "ii" exactly two ints, and
// "i[f]" an int that a float may follow.
constexpr BuiltinEntry kTestBuiltins[] = {
    BUILTIN("test_sum", "...", Sum),
    BUILTIN("test_retry", "ii", Retry),
    BUILTIN("test_shape", "i[f]", Sum),
};
const int kTestBuiltinCount = int(sizeof kTestBuiltins / sizeof *kTestBuiltins);

std::vector<std::string> g_calls;  // later steps called through the hooks
int g_state;                       // what the queries of the hooks answer

// Lets a script move the test clock in the middle of a pass through a text command. A command it
// doesn't know leaves late at 0 and the clock untouched.
void ClockCommands(const char *command) {
  int32_t late = !strcmp(command, "late25") ? 25 : !strcmp(command, "late300") ? 300 : !strcmp(command, "late2000") ? 2000 : 0;
  if (late) SetTestClock(TestClock() + uint32_t(late));
  // 46800000 ms is 13 * 3600 * 1000, just over the twelve hours (43200000 ms) that count as a gap.
  // The subtraction is unsigned, so it wraps when the clock stands below that value.
  if (!strcmp(command, "back13h")) SetTestClock(TestClock() - 46800000u);
}

class Builtins : public InterpTest {
 protected:
  void SetUp() override {
    InterpTest::SetUp();
    // The built-ins are registered after the base class has set up the interpreter. Tests that
    // call InterpFresh() themselves register them again for the same reason.
    RegisterBuiltins(kTestBuiltins, kTestBuiltinCount);
    SetTextCommandHandler(ClockCommands);
    g_retries.clear();
    g_calls.clear();
    g_state = 0;
  }
  // Starts the function as thread id, by default the main thread 0, and runs passes until RunAll
  // stops. Threads a test started before with StartAt run in the same passes. At one millisecond a
  // sleeping pass, the default limit covers about five seconds of clock.
  int Run(const char *function, int32_t id = 0, int passes = 5000) {
    StartAt(id, "BUILTINS", function);
    return RunAll(passes);
  }
};

std::vector<int32_t> MarkClocks() {
  std::vector<int32_t> out;
  for (const Mark &m : Marks()) out.push_back(m.clock);
  return out;
}

// Index k here and in MarkClocks() means the same mark, so tests can compare the passes and the
// milliseconds between two marks.
std::vector<int> MarkPasses() {
  std::vector<int> out;
  for (const Mark &m : Marks()) out.push_back(m.pass);
  return out;
}

// For each n, $keep stores the result of a call and $drop throws it away. The marker 99 must come
// out right after both, which a value too many or too few on the stack would upset.
TEST_F(Builtins, EpilogueLeavesOnlyTheResultOrNothing) {
  const int32_t sums[] = {0, 10, 10, 11};
  for (int n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    // Each n gets a new interpreter, so the object count after the tear-down belongs to this n
    // alone.
    InterpFresh();
    RegisterBuiltins(kTestBuiltins, kTestBuiltinCount);
    Run(("$keep" + std::to_string(n) + "@GLOBAL").c_str());
    EXPECT_EQ(IntVar("@r@GLOBAL"), sums[n]);
    EXPECT_EQ(IntVar("@m@GLOBAL"), 99);
    Run(("$drop" + std::to_string(n) + "@GLOBAL").c_str());
    EXPECT_EQ(IntVar("@m@GLOBAL"), 99);
    EXPECT_EQ(ErrorsSeen(), 0);
    InterpTearDown();
    EXPECT_EQ(LiveObjects(), 0);
  }
}

TEST_F(Builtins, AWaitingBuiltinRunsAgainWithTheSameArguments) {
  Run("$retry@GLOBAL");
  ASSERT_EQ(g_retries.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(g_retries[k].first, 3);
    EXPECT_EQ(g_retries[k].second, 4);
    // One try a pass: the passes are 0, 1 and 2.
    EXPECT_EQ(g_retries[k].pass, int(k));
    // The frame's code position is the same at every try, so the waiting call is carried out again
    // from its own instruction and not resumed behind it.
    EXPECT_EQ(g_retries[k].code, g_retries[0].code);
  }
  EXPECT_EQ(IntVar("@r@GLOBAL"), 12);
}

// A call to an unregistered key is no reason to stop: it yields 0, the script goes on to set its
// marker to 99, and the report names the key in eight hex digits, since the name itself can't be
// recovered from a CRC.
TEST_F(Builtins, UnknownKeysAreReportedAndGiveZero) {
  Run("$unknown@GLOBAL");
  EXPECT_EQ(IntVar("@r@GLOBAL"), 0);
  EXPECT_EQ(IntVar("@m@GLOBAL"), 99);
  char expected[64];
  snprintf(expected, sizeof expected, "組み込み関数[%08X]は定義されていません", Crc32String("$no_such_builtin@DORVAK_INTER"));
  EXPECT_EQ(LastError(), std::string("BUILTINS.DVO(0) : ") + expected);
}

TEST(BuiltinShapes, GrammarOfRequiredOptionalAndFurtherArguments) {
  // Rows with ok 0 leave the other fields at zero; they are not compared. Nested brackets add up,
  // so "i[i[i]]" has one required and two optional arguments, while "[i][i]" is refused because
  // nothing but "..." may follow a closed group.
  struct Case {
    const char *shape;
    int ok, required, optional, variadic;
  } cases[] = {
      {"", 1, 0, 0, 0},          {"ii", 1, 2, 0, 0},       {"[i]", 1, 0, 1, 0},
      {"iiiiii[iii]", 1, 6, 3, 0}, {"...", 1, 0, 0, 1},    {"s[ii]...", 1, 1, 2, 1},
      {"hvaf", 1, 4, 0, 0},      {"i[i[i]]", 1, 1, 2, 0},  {"[i[ii]]...", 1, 0, 3, 1},
      {"[]", 0},                 {"i[i", 0},               {"i[i[]]", 0},
      {"i[i[i]", 0},             {"i[i]]", 0},
      {"[i]i", 0},               {"i..", 0},               {"....", 0},
      {"x", 0},                  {"i j", 0},               {"[i][i]", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.shape);
    // Starting from -1, a value no valid shape has, shows that the parser wrote all three fields,
    // zeros included.
    BuiltinShape s = {-1, -1, -1};
    ASSERT_EQ(ParseBuiltinShape(c.shape, &s), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(s.required, c.required);
    EXPECT_EQ(s.optional, c.optional);
    EXPECT_EQ(s.variadic, c.variadic);
  }
  EXPECT_EQ(ParseBuiltinShape(nullptr, nullptr), 0);
}

TEST_F(Builtins, ArgumentsThatMissTheShapeGoToTheDebugLogOnly) {
  // Lines left in the log by an earlier run would spoil the count at the end.
  remove(DebugLogPath());
  Run("$shapes@GLOBAL");
  EXPECT_EQ(ErrorsSeen(), 0);  // notices, not script errors: no box, nothing counted
  std::string log = ReadWholeFile(DebugLogPath());
  EXPECT_NE(log.find("BUILTINS.DVO(0) : test_shape : 1番目の引数のタイプ[2]が引数の形[i[f]]に合いません"),
            std::string::npos) << log;
  // The shape i[f] takes one required and one optional argument, two at most, so a call with three
  // is reported by its count.
  EXPECT_NE(log.find("test_shape : 引数の数[3]が引数の形[i[f]]に合いません"), std::string::npos) << log;
  EXPECT_EQ(log.find("1番目の引数のタイプ[1]"), std::string::npos) << log;  // 2 then 1.5 fit
  size_t lines = 0;
  for (char ch : log) lines += ch == '\n';
  // One line for the wrong type and one for the wrong count; the fitting call adds none.
  EXPECT_EQ(lines, 2u) << log;
}

TEST_F(Builtins, WaitZeroAndNEndOnTheClock) {
  Run("$wait0@GLOBAL");
  // A wait of 0 still gives up the rest of the pass: the second mark comes in pass 1.
  EXPECT_EQ(MarkPasses(), (std::vector<int>{0, 1}));
  // Marks pile up over several runs, so the first run's are dropped before the next two are
  // counted.
  Marks().clear();
  Run("$wait50@GLOBAL");
  std::vector<int32_t> clocks = MarkClocks();
  ASSERT_EQ(clocks.size(), 2u);
  EXPECT_EQ(clocks[1] - clocks[0], 50);
}

TEST_F(Builtins, WaitMinusTwoIsOneFastPass) {
  int frames = 0;
  static int *counter;
  // The lambda captures nothing and so can't reach the local frames, but it may use a static. The
  // pointer is set anew each time the test runs.
  counter = &frames;
  Hooks().frame.frameLimiterTick = [](int) { return ++*counter, 1; };
  Run("$waitfast@GLOBAL");
  // Three marks a pass apart; the two passes that started a wait did no frame work and
  // did not sleep, so the clock stood still.
  EXPECT_EQ(MarkPasses(), (std::vector<int>{0, 1, 2}));
  std::vector<int32_t> clocks = MarkClocks();
  EXPECT_EQ(clocks[1], clocks[0]);
  EXPECT_EQ(clocks[2], clocks[0]);
  EXPECT_EQ(frames, 1);  // only the last pass, whose input step finds no thread left
  EXPECT_EQ(Clock().fast, 0);
}

TEST_F(Builtins, WaitForeverEndsOnlyWithItsThread) {
  // Thread 5 has to exist before Run() starts the main thread, whose end is what stops its wait.
  StartAt(5, "BUILTINS", "$forever@GLOBAL");
  EXPECT_EQ(Run("$wait0@GLOBAL"), RUN_OVER);  // the main thread ends, thread 5 with it
  EXPECT_EQ(Hits("forever_ended"), 1);  // the ending thread's wait ends and it goes on to its return
  EXPECT_EQ(ThreadCount(), 0);
}

TEST_F(Builtins, ATwelveHourGapEndsAWait) {
  StartAt(5, "BUILTINS", "$clockback@GLOBAL");
  Run("$wait1000@GLOBAL");
  ASSERT_EQ(Marks().size(), 1u);
  // Without the gap the wait would need about 1000 passes, one for each millisecond.
  EXPECT_LE(Marks()[0].pass, 3);  // not 1000 passes
}

TEST_F(Builtins, SkippingEndsOnlyTheMainThreadsWaits) {
  // The hook gives every caller the same answer, so the difference between the two threads comes
  // from the interpreter: the main thread goes on in pass 1, while thread 5 sits out its 300 ms.
  Hooks().skip.skipEndsWait = [] { return 1; };
  StartAt(5, "BUILTINS", "$wait300@GLOBAL");
  Run("$skipmain@GLOBAL");  // the main thread waits, then stays until thread 5 is gone
  ASSERT_EQ(Marks().size(), 2u);
  EXPECT_EQ(Marks()[0].thread, 0);
  EXPECT_EQ(Marks()[0].pass, 1);
  EXPECT_EQ(Marks()[1].thread, 5);
  EXPECT_GE(Marks()[1].pass, 300);
}

TEST_F(Builtins, WaitZeroWithNoUpdateMakesAFastPass) {
  Hooks().frame.noUpdateOnWait0 = [] { return 1; };
  Run("$wait0@GLOBAL");
  std::vector<int32_t> clocks = MarkClocks();
  ASSERT_EQ(clocks.size(), 2u);
  // An ordinary pass would have slept and moved the clock on by 1; equal clocks show that the pass
  // between the marks was a fast one.
  EXPECT_EQ(clocks[1], clocks[0]);
}

TEST_F(Builtins, TimerSyncKeepsItsPeriodAndCatchesUp) {
  Run("$sync@GLOBAL");
  std::vector<int32_t> results;
  for (const Mark &m : Marks()) results.push_back(m.value);
  // With no marks t0 falls back to 0, so the comparison below fails instead of reading an empty
  // vector.
  int32_t t0 = results.empty() ? 0 : results[0];
  // The third target (t0 + 20) is looked at 26 ms late: it gives the clock - 10 instead,
  // and the period goes on from there.
  EXPECT_EQ(results, (std::vector<int32_t>{t0, t0 + 10, t0 + 26, t0 + 36, t0 + 46}));
  EXPECT_EQ(Marks()[0].clock, t0);
}

TEST_F(Builtins, TimerSpeedScalesTheClockWithoutJumps) {
  Run("$speed@GLOBAL");
  std::vector<int32_t> c = MarkClocks();
  std::vector<int> p = MarkPasses();
  ASSERT_EQ(c.size(), 6u);
  EXPECT_EQ(c[1] - c[0], 10);
  // The clock gained 10 ms in 5 passes of 1 ms each.
  EXPECT_EQ(p[1] - p[0], 5);        // twice as fast
  EXPECT_GE(c[2], c[1]);            // a new factor goes on from the clock's value
  EXPECT_LE(c[2] - c[1], 2);
  EXPECT_EQ(p[3] - p[2], 10);       // three times as fast
  EXPECT_EQ(c[4], c[3]);            // back to real speed, same value
  EXPECT_EQ(p[5] - p[4], 10);
  // Back at real speed no scaling stays behind: the base is cleared and the factor is 1.
  EXPECT_EQ(Clock().speedBase, 0u);
  EXPECT_EQ(Clock().speedFactor, 1.0);
}

TEST_F(Builtins, TimerAdjustTakesOutTheTimeOfThePassUpToASecond) {
  Run("$adjust@GLOBAL");
  std::vector<int32_t> c = MarkClocks();
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[1] - c[0], 1);         // 300 ms taken out
  // A jump of 2000 ms loses only 1000 to the adjustment; the other 1000 stay, and the pass's own
  // sleep adds 1.
  EXPECT_EQ(c[2] - c[1], 1 + 1000);  // at most 1000 ms taken out
}

TEST_F(Builtins, ThreadEndIsExistAndRestart) {
  // The three helper threads are started first, so the main thread finds them there to query, end
  // and restart.
  StartAt(5, "BUILTINS", "$looper@GLOBAL");
  StartAt(6, "BUILTINS", "$selfend@GLOBAL");
  StartAt(7, "BUILTINS", "$restart@GLOBAL");
  Run("$threads@GLOBAL");
  EXPECT_EQ(IntVar("@end0@GLOBAL"), 0);
  EXPECT_NE(LastError().find("thread(0)の終了には$system_end()を使用してください"), std::string::npos);
  EXPECT_EQ(IntVar("@before@GLOBAL"), 1);
  EXPECT_EQ(IntVar("@after@GLOBAL"), 0);
  EXPECT_EQ(Hits("looper_hook"), 1);
  EXPECT_EQ(Hits("selfend_before"), 1);
  EXPECT_EQ(Hits("selfend_after"), 0);
  EXPECT_EQ(Hits("restart_first"), 1);
  EXPECT_EQ(Hits("restart_again"), 1);
  // The refused attempt to end thread 0 is the one error; ending or querying the other threads
  // reports nothing.
  EXPECT_EQ(ErrorsSeen(), 1);
}

TEST_F(Builtins, SystemEndFreesTheObjectsAndCallsTheLaterSteps) {
  InterpHooks &h = Hooks();
  h.program.execOut = [] { g_calls.push_back("ExecOut"); };
  h.program.saveSettingsAtExit = [] { g_calls.push_back("SaveSettingsAtExit"); };
  h.program.katazukeScreen = [] { g_calls.push_back("KatazukeScreen"); };
  h.program.endProcess = [](int code) { g_calls.push_back("end " + std::to_string(code)); };
  EXPECT_EQ(Run("$sysend@GLOBAL"), RUN_OVER);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"ExecOut", "SaveSettingsAtExit", "KatazukeScreen", "end 0"}));
  EXPECT_EQ(FirstObject(), nullptr);
  EXPECT_EQ(Hits("after_system_end"), 0);
}

TEST_F(Builtins, ResetExecNamesTheNextRunAndEndsThisOne) {
  Hooks().program.setRestartObject = [](const char *name) { g_calls.push_back(std::string("restart ") + name); };
  StartAt(5, "BUILTINS", "$looper@GLOBAL");
  EXPECT_EQ(Run("$reset@GLOBAL"), RUN_OVER);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"restart next"}));
  EXPECT_NE(FindObjectByName("NEXT.DVO"), nullptr);  // loaded by the engine itself
  EXPECT_EQ(Hits("after_reset"), 0);
  EXPECT_EQ(Hits("looper_hook"), 1);

  InterpFresh();
  RegisterBuiltins(kTestBuiltins, kTestBuiltinCount);
  // With a loadObject hook set, loading is left to the hook, so NEXT.DVO must not appear among the
  // objects as it did in the first half.
  Hooks().program.loadObject = [](const char *name) { g_calls.push_back(std::string("load ") + name); };
  Run("$reset@GLOBAL");
  // The list still holds the first half's entry, so only the last one is looked at.
  EXPECT_EQ(g_calls.back(), "load next");
  EXPECT_EQ(FindObjectByName("NEXT.DVO"), nullptr);
}

TEST_F(Builtins, ExitKeepsTheSoundOrEndsTheRun) {
  Hooks().sound.skipNextSoundReset = [] { g_calls.push_back("keep sound"); };
  EXPECT_EQ(Run("$exits@GLOBAL"), RUN_OVER);
  EXPECT_EQ(Hits("after_exit_m1"), 1);  // exit (-1) only keeps the sound
  EXPECT_EQ(Hits("after_exit"), 0);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"keep sound"}));
  Run("$exitkeep@GLOBAL");
  EXPECT_EQ(Hits("after_exit_1"), 0);
  // The list isn't cleared between the runs: one entry comes from the first, and $exitkeep adds
  // the second before it ends its thread.
  EXPECT_EQ(g_calls.size(), 2u);
}

TEST_F(Builtins, KeyWaitCollectsThePressesOfOnePass) {
  // A decide press reaches the thread in pass 2; in pass 3 the key wait also sees a
  // wheel notch up.
  static int taken;  // a press is taken by the first query that sees it
  taken = 0;
  Hooks().input.keyPressedRecently = [](int code) -> uint32_t {
    int bit = code == 130 ? 1 : code == 33 ? 2 : 0;
    // Presses exist in pass 3 only, and each of the two codes is handed out once; its bit in taken
    // then hides it from later queries.
    if (!bit || PassCount() != 3 || (taken & bit)) return 0;
    taken |= bit;
    return 777;
  };
  // The key is down in passes 0 to 5, so pass 6 is the first in which a release can be seen.
  Hooks().input.keyHeld = [](int code) { return int(code == 147 && PassCount() < 6); };
  Run("$keys@GLOBAL");
  EXPECT_EQ(IntVar("@key@GLOBAL"), 9);
  EXPECT_EQ(IntVar("@stat@GLOBAL"), 0);  // the presses were taken by the key wait
  ASSERT_EQ(Marks().size(), 2u);
  EXPECT_EQ(Marks()[0].pass, 3);
  EXPECT_EQ(Marks()[1].pass, 6);  // key_release_wait waited while Space was held
}

TEST_F(Builtins, DrawWaitEndsOnceAFrameWasGranted) {
  static std::vector<int> requests;
  requests.clear();
  Hooks().frame.frameLimiterTick = [](int request) {
    requests.push_back(request);
    // Grants a frame when asked, and otherwise in passes 3, 7, 11 and so on. A waiting thread goes
    // on in the pass after the grant, hence the multiple of 4 checked for the last mark.
    return int(request || PassCount() % 4 == 3);
  };
  Run("$draw@GLOBAL");
  std::vector<int> p = MarkPasses();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[1] - p[0], 1);  // asked for the next frame at once
  ASSERT_GT(requests.size(), size_t(p[0]));
  // The limiter is called once a pass here, so the pass number of the first mark is also the index
  // of the request made in that pass.
  EXPECT_EQ(requests[size_t(p[0])], 1);
  EXPECT_EQ(p[2] % 4, 0);     // without the request: the limiter's own next frame
}

TEST_F(Builtins, ScreenAndMouseControlsGoThroughTheHooks) {
  InterpHooks &h = Hooks();
  // Keeps the mode in g_state, from which isFullScreen answers, so the later query reflects what
  // the script set.
  h.screen.changeScreenMode = [](int full) { g_calls.push_back("screen " + std::to_string(full)), g_state = full; };
  h.screen.isFullScreen = [] { return g_state; };
  // The answer is read off the call list: disabled while "disable" is the last entry. The size is
  // tested first, so back() is never used on an empty list.
  h.input.isMouseInputDisabled = [] { return int(g_calls.size() > 1 && g_calls.back() == "disable"); };
  h.input.disableMouseInput = [] { g_calls.push_back("disable"); };
  h.input.enableMouseInput = [] { g_calls.push_back("enable"); };
  h.input.isCursorInClient = [] { return 1; };
  h.input.isCursorShown = [] { return 1; };
  h.input.cursorHide = [] { g_calls.push_back("hide"); };
  h.input.setMousePosition = [](int x, int y) { g_calls.push_back("pos " + std::to_string(x) + "," + std::to_string(y)); };
  h.input.moveMouseCursor = [](int x, int y) { g_calls.push_back("move " + std::to_string(x) + "," + std::to_string(y)); };
  Run("$screen@GLOBAL");
  EXPECT_EQ(IntVar("@full@GLOBAL"), 1);
  EXPECT_EQ(IntVar("@full_query@GLOBAL"), 1);
  // The results differ, -1 and then 0, because the state is asked before the call is made: at
  // first the list ends in "screen 1", the second time in "disable".
  EXPECT_EQ(IntVar("@disable1@GLOBAL"), -1);
  EXPECT_EQ(IntVar("@disable2@GLOBAL"), 0);
  EXPECT_EQ(IntVar("@valid@GLOBAL"), 1);
  EXPECT_EQ(IntVar("@shown@GLOBAL"), 1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"screen 1", "disable", "disable", "enable", "hide", "pos 10,20", "move 3,4"}));
}

}  // namespace
