// Threads taking turns pass by pass, input hooks taken on presses, skip targets,
// termination with return hooks and restart addresses, and threads started mid-pass.
// Programs yield with textcmd "y" and record their passes with textcmd "mark".
#include <gtest/gtest.h>

#include <string.h>

#include <utility>
#include <vector>

#include "core/util/crc.h"
#include "core/interp/interp_hooks.h"
#include "core/interp/interp_loop.h"
#include "core/interp/script_object.h"
#include "core/interp/script_thread.h"
#include "tests/core/interp_support/interp_env.h"

namespace {

void Spawn(const char *command) {
  if (!strcmp(command, "spawn")) StartAt(9, "SPAWN", "$spawned@GLOBAL");
}

// Presses by the pass in which the loop delivers them (PassCount counts from 1 there).
int g_decide[2], g_cancel, g_skip;
uint32_t Pressed(int code) {
  int pass = PassCount();
  int hit = code == 130 ? (pass == g_decide[0] || pass == g_decide[1]) : code == 131 ? pass == g_cancel : pass == g_skip;
  return hit ? 5000u + uint32_t(pass) : 0u;
}

class Threads : public InterpTest {
 protected:
  void SetUp() override {
    InterpTest::SetUp();
    SetTextCommandHandler(Spawn);
  }
};

TEST_F(Threads, ThreadsTakeTurnsNewestFirst) {
  StartAt(3, "TICKS", "$a@GLOBAL");
  StartAt(0, "TICKS", "$b@GLOBAL");
  EXPECT_EQ(RunAll(), RUN_OVER);
  for (const char *h : {"b_first", "a_second", "b_third", "a_fourth"}) EXPECT_EQ(Hits(h), 1) << h;
}

TEST_F(Threads, InputHooksTakePressesPendingOrArriving) {
  g_decide[0] = 1;   // while main waits in a call without hooks: kept as pending
  g_cancel = 5;      // main's cancel hook lies behind its code pointer: ignored
  g_skip = 9;        // main's skip hook, taken once the call returns
  g_decide[1] = 14;  // the innermost frame's hook
  Hooks().input.keyPressedRecently = Pressed;
  StartMain("HOOKS");
  EXPECT_EQ(RunAll(), RUN_OVER);
  for (const char *h : {"at_once", "cancel_ignored", "skipped", "inner_hook", "end"}) EXPECT_EQ(Hits(h), 1) << h;
  for (const char *h : {"not_at_once", "back_taken", "skip_late"}) EXPECT_EQ(Hits(h), 0) << h;
  EXPECT_GE(Hits("inner_waits"), 1);
}

TEST_F(Threads, SkipTargetsTakeTheInnermostPendingOne) {
  StartMain("SKIPS");
  RunAll();
  for (const char *h : {"f_goes_on", "t0", "g_t", "no_target_goes_on"}) EXPECT_EQ(Hits(h), 1) << h;
  for (const char *h : {"after_call", "g_skipped_wrong"}) EXPECT_EQ(Hits(h), 0) << h;
}

TEST_F(Threads, EndingThreadsRunTheirReturnHooksOnly) {
  StartAt(5, "ENDING", "$t@GLOBAL");
  StartMain("ENDING");
  EXPECT_EQ(RunAll(), RUN_OVER);  // the main thread ends; thread 5 is ended with it
  EXPECT_EQ(Hits("mid_hook"), 1);
  EXPECT_EQ(Hits("mid_after_deep"), 0);
  EXPECT_EQ(Hits("t_after_mid"), 0);
  EXPECT_EQ(Hits("deep_more"), 2);
  EXPECT_EQ(ThreadCount(), 0);
}

TEST_F(Threads, ARestartAddressRunsOnceAfterTheEnd) {
  ScriptThread *t = StartAt(0, "RESTART", "$t@GLOBAL");
  ObjRecord *o = DorvakObj("RESTART");
  t->restart = LookupFunction(Crc32String("$again@GLOBAL"), o->block);
  EXPECT_EQ(RunAll(), RUN_OVER);
  EXPECT_EQ(Hits("first"), 1);
  EXPECT_EQ(Hits("restarted"), 1);
  EXPECT_EQ(Hits("restart_count"), 1);
  EXPECT_EQ(ThreadCount(), 0);
}

TEST_F(Threads, AThreadStartedDuringAPassFirstRunsInTheNext) {
  StartMain("SPAWN");
  RunAll();
  std::vector<std::pair<int, int>> marks, expected = {{0, 0}, {9, 1}, {0, 1}};
  for (const Mark &m : Marks()) marks.push_back({m.thread, m.pass});
  EXPECT_EQ(marks, expected);
}

}  // namespace
