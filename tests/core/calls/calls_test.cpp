// Calls into other objects and thread start from assembled scripts: call, load_library,
// call_sub and call_sub_str with their results and refusals, exec and exec_func
// replacing a thread's execution, thread_begin with its arguments and first pass,
// child threads ending with their owner, and ForExec.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "core/calls/calls.h"
#include "core/events/events.h"
#include "core/interp/interp_hooks.h"
#include "core/interp/interp_loop.h"
#include "core/interp/script_clock.h"
#include "core/interp/script_object.h"
#include "core/interp/script_thread.h"
#include "core/marks/read_marks.h"
#include "core/skip/skip_modes.h"
#include "core/util/crc.h"
#include "tests/core/interp_support/interp_env.h"

namespace {

// Set to -1 before each test, so a later 0 proves both that the script issued the "depth" command
// and that the current thread's call depth was 0 at that moment.
int g_depth;
std::string g_loaded;
void RecordDepth(const char *command) {
  if (!strcmp(command, "depth")) g_depth = CurrentThread()->depth;
}
// Logs the requested name before handing it to DorvakObj. The ";" after each name lets a test
// search for a complete name such as "LIB.DVO;".
void RecordLoad(const char *name) {
  g_loaded += std::string(name) + ";";
  DorvakObj(name);
}

class Calls : public InterpTest {
 protected:
  // The base fixture goes first, so its setup can't overwrite the text handler and load hook
  // installed below.
  void SetUp() override {
    InterpTest::SetUp();
    RegisterCallBuiltins();
    RegisterEventBuiltins();
    InstallEventHooks();
    ReleaseEventAll();
    SetTextCommandHandler(RecordDepth);
    Hooks().program.loadObject = RecordLoad;
    g_depth = -1;
    g_loaded.clear();
  }
  void TearDown() override {
    ReleaseEventAll();
    InterpTest::TearDown();
  }
};

TEST_F(Calls, ObjectCallsRunEntryPointsAndFunctionsWithTheirValues) {
  StartAt(0, "CALLS", "$main@GLOBAL");
  EXPECT_EQ(RunAll(), RUN_OVER);
  // Exactly one hit each: 0 would mean the script never reached that check, 2 that it ran it
  // twice.
  for (const char *h : {"call_result", "call_balance", "library_balance", "sub_in_library", "sub_str_in_library",
                        "own_f", "noentry_result", "noentry_balance", "noentry_sub", "noentry_sub_balance", "end"})
    EXPECT_EQ(Hits(h), 1) << h;
  EXPECT_EQ(Hits("g_ran_wrongly"), 0);
  EXPECT_EQ(ErrorsSeen(), 2);  // the two calls into the object without an entry point
  EXPECT_NE(LastError().find("[noentry]"), std::string::npos) << LastError();
  EXPECT_EQ(g_loaded.find('\\'), std::string::npos) << g_loaded;  // no folder reaches the loader
  EXPECT_NE(g_loaded.find("LIB.DVO;"), std::string::npos) << g_loaded;
}

TEST_F(Calls, ExecReplacesTheThreadKeepingItsIdAndVariables) {
  StartAt(4, "CALLS", "$deep@GLOBAL");
  // The handler is hooked from C++ and not from the script, so thread 4 must be made current first
  // for the handler to belong to it.
  SwitchThread(FindThreadById(4));
  HookEvent(Crc32String("EV"), FindObjectByName("CALLS.DVO")->code, 0);
  // Without this check, the 0 expected after the run would also hold if nothing had ever been
  // hooked.
  EXPECT_EQ(EventCount(), 1);
  EXPECT_EQ(RunAll(), RUN_OVER);
  for (const char *h : {"next_argc", "next_first", "next_second", "next_thread_var", "next"}) EXPECT_EQ(Hits(h), 1) << h;
  EXPECT_EQ(Hits("after_exec_wrongly"), 0);
  EXPECT_EQ(g_depth, 0);
  EXPECT_EQ(EventCount(), 0);  // the reset removed the thread's handler
  EXPECT_EQ(ErrorsSeen(), 0) << LastError();
}

TEST_F(Calls, ExecFuncContinuesAtTheFunctionAndExecWithoutEntryEndsTheThread) {
  StartAt(4, "CALLS", "$by_func@GLOBAL");
  EXPECT_EQ(RunAll(), RUN_OVER);
  for (const char *h : {"ef_first", "ef_thread_var", "ef"}) EXPECT_EQ(Hits(h), 1) << h;
  // Read before the second start, so the value belongs to the exec_func run.
  EXPECT_EQ(g_depth, 0);
  StartAt(4, "CALLS", "$exec_noentry@GLOBAL");
  EXPECT_EQ(RunAll(), RUN_OVER);  // the thread ends; its values were released
  EXPECT_EQ(Hits("after_exec_wrongly"), 0);
  EXPECT_EQ(ErrorsSeen(), 1);
}

TEST_F(Calls, ANewThreadGetsCopiesOfTheValuesAndFirstRunsInTheNextPass) {
  StartAt(0, "CALLS", "$starter@GLOBAL");
  EXPECT_EQ(RunAll(), RUN_OVER);
  for (const char *h : {"not_in_this_pass", "started_exists", "ran_next_pass", "tf_argc", "tf_first", "tf_second", "tf"})
    EXPECT_EQ(Hits(h), 1) << h;
  EXPECT_NE(IntVar("@started@GLOBAL"), 0);
}

TEST_F(Calls, AThreadGetsMoreValuesThanItsFirstStackHolds) {
  StartAt(0, "CALLS", "$big@GLOBAL");
  EXPECT_EQ(RunAll(), RUN_OVER);
  EXPECT_EQ(Hits("big_count"), 1);
}

TEST_F(Calls, AChildThreadEndsWithItsOwner) {
  StartAt(5, "CALLS", "$owner@GLOBAL");
  StartAt(0, "CALLS", "$forever@GLOBAL");
  // The run's result is left unchecked, because the thread kept in @free must still be alive
  // afterwards.
  RunAll(10);
  // Must hold before the lookups: an id that was never stored would also find no thread, and the
  // child check would then pass for the wrong reason.
  ASSERT_NE(IntVar("@child@GLOBAL"), INT32_MIN);
  EXPECT_EQ(FindThreadById(5), nullptr);
  EXPECT_EQ(FindThreadById(IntVar("@child@GLOBAL")), nullptr);
  // The contrast case: this thread survives the same run, so the child's end comes from its owner
  // and not from a general stop.
  EXPECT_NE(FindThreadById(IntVar("@free@GLOBAL")), nullptr);
}

TEST_F(Calls, ForExecPutsTheClockSkipCounterInputAndFilterBack) {
  // Static, so the lambdas can count without captures. The separate assignment resets the counts
  // if the test is repeated in one process.
  static int mouse, cursor;
  mouse = cursor = 0;
  Hooks().input.enableMouseInput = [] { ++mouse; };
  Hooks().input.cursorRestore = [] { ++cursor; };
  // Each value set here differs from the one expected after ForExec, so a field it left alone
  // would fail its check.
  Clock().fast = 1;
  Clock().speedFactor = 2.0;
  Clock().speedBase = 5;
  Clock().offset = 77;
  Skip().disableCount = 3;
  SetReadFilter("scene01.dvo");
  ForExec();
  EXPECT_EQ(Clock().fast, 0);
  EXPECT_EQ(Clock().speedFactor, 1.0);
  EXPECT_EQ(Clock().speedBase, 0u);
  EXPECT_EQ(Clock().offset, 0);
  EXPECT_EQ(Skip().disableCount, 0);
  EXPECT_EQ(mouse, 1);
  EXPECT_EQ(cursor, 1);
  EXPECT_STREQ(ReadFilter(), "");
}

}  // namespace
