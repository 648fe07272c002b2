// Engine events from assembled scripts: the order handlers run in within one thread and
// across threads, do_event and do_event_single kept and discarded, the lock, permanent
// and dead-owner rules, and a raise with more values than the frame holds.
#include <gtest/gtest.h>

#include "core/events/events.h"
#include "core/interp/interp_hooks.h"
#include "core/interp/interp_loop.h"
#include "core/interp/script_stack.h"
#include "core/interp/script_thread.h"
#include "core/util/crc.h"
#include "tests/core/interp_support/interp_env.h"

namespace {

class Events : public InterpTest {
 protected:
  void SetUp() override {
    InterpTest::SetUp();
    RegisterEventBuiltins();
    InstallEventHooks();
    SetEventLock(0);
    ReleaseEventAll();
  }
  void TearDown() override {
    SetEventLock(0);
    ReleaseEventAll();
    InterpTest::TearDown();
  }
};

TEST_F(Events, HandlersOfOneThreadRunNewestFirstAndAfterOnesLast) {
  StartMain("EVORDER");
  EXPECT_EQ(RunAll(), RUN_OVER);
  for (const char *h : {"kept_result", "order", "kept_balance", "discard_balance", "none_result", "none_balance", "end"})
    EXPECT_EQ(Hits(h), 1) << h;
  EXPECT_EQ(Hits("h_argc"), 6);
  EXPECT_EQ(ErrorsSeen(), 0) << LastError();
}

TEST_F(Events, HandlersRunInTheirOwnerThreadsOrAllInTheOneGiven) {
  StartAt(0, "EVTHREADS", "$main@GLOBAL");
  StartAt(5, "EVTHREADS", "$t5@GLOBAL");  // newest: runs first and hooks first
  EXPECT_EQ(RunAll(), RUN_OVER);
  for (const char *h : {"own_first", "cross_order", "in_owner", "single_order", "single_in_caller", "end"})
    EXPECT_EQ(Hits(h), 1) << h;
  EXPECT_EQ(ErrorsSeen(), 0) << LastError();
}

// A thread that installs EV3's handler and ends; then the main thread raises EV3.
struct DeadOwnerCase {
  int lockedWhileOwnerRuns;
  int markPermanent;
  int lockedAtRaise;
  int entriesAfterRaise;
};

TEST_F(Events, AnEntryOfADeadOwnerGoesAtItsNextRaiseUnlessKept) {
  const DeadOwnerCase cases[] = {
      {0, 0, 0, 0},  // the owner's reset removed it already
      {1, 0, 0, 0},  // kept by the lock while the owner ended, removed at the raise
      {1, 1, 0, 1},  // permanent: kept, and nobody to deliver to
      {1, 0, 1, 1},  // still locked at the raise
  };
  for (const DeadOwnerCase &c : cases) {
    InterpFresh();
    InstallEventHooks();
    SetEventLock(c.lockedWhileOwnerRuns);
    StartAt(7, "EVDEAD", "$t7@GLOBAL");
    EXPECT_EQ(RunAll(), RUN_OVER);
    if (c.markPermanent) MarkEventsPermanent();
    SetEventLock(c.lockedAtRaise);
    StartAt(0, "EVDEAD", "$raise@GLOBAL");
    EXPECT_EQ(RunAll(), RUN_OVER);
    EXPECT_EQ(EventCount(), c.entriesAfterRaise) << c.lockedWhileOwnerRuns << c.markPermanent << c.lockedAtRaise;
    EXPECT_EQ(Hits("h7"), 0);
    SetEventLock(0);
    ReleaseEventAll();
  }
}

TEST_F(Events, APermanentEntryReachesANewThreadWithItsOwnersId) {
  SetEventLock(1);
  StartAt(7, "EVDEAD", "$t7@GLOBAL");
  RunAll();
  SetEventLock(0);
  MarkEventsPermanent();
  StartAt(0, "EVDEAD", "$raise_wait@GLOBAL");
  StartAt(7, "EVDEAD", "$idle@GLOBAL");
  EXPECT_EQ(RunAll(), RUN_OVER);
  EXPECT_EQ(Hits("h7"), 1);
  EXPECT_EQ(EventCount(), 1);
}

TEST_F(Events, TheInitialisationRunsHandlersSurviveResetsAndTheLockKeepsReleases) {
  SetEventLock(1);
  StartAt(0, "EVDEAD", "$release@GLOBAL");  // hooks, then releases: the lock keeps it
  RunAll();
  EXPECT_EQ(EventCount(), 1);
  SetEventLock(0);
  MarkEventsPermanent();
  ScriptThread *t = BareMain();
  HookEvent(Crc32String("EV3"), FirstEvent()->handler, 0);
  EXPECT_EQ(EventCount(), 2);
  PurgeEvents();  // a script-state reset
  EXPECT_EQ(EventCount(), 1);
  EXPECT_TRUE(FirstEvent()->permanent);
  ResetThread(t);  // a thread's reset keeps the permanent entry
  EXPECT_EQ(EventCount(), 1);
  ReleaseEventAll();
  EXPECT_EQ(EventCount(), 0);
}

TEST_F(Events, ARaiseWithMoreValuesThanTheFrameHoldsIsRefused) {
  BareMain();
  PushInt(1);
  PushString("two");
  EXPECT_EQ(FireEvent(Crc32String("EV"), 3, 1), 0);
  EXPECT_EQ(ErrorsSeen(), 1);
  EXPECT_EQ(FrameValueCount(), 2);  // nothing moved, no result pushed
  EXPECT_EQ(FireEvent(Crc32String("EV"), -1, 0), 0);
  EXPECT_EQ(FireEvent(Crc32String("EV"), 2, 1), 0);  // taken and released, 0 pushed
  EXPECT_EQ(FrameValueCount(), 1);
  EXPECT_EQ(StackTop()->value.i, 0);
}

TEST_F(Events, ANativeRaiseWithoutACurrentThreadReachesLiveOwnersOnly) {
  StartAt(7, "EVDEAD", "$t7@GLOBAL");
  SetEventLock(1);
  RunAll();  // thread 7 hooked and was freed; the current thread is gone
  SetEventLock(0);
  EXPECT_EQ(CurrentThread(), nullptr);
  EXPECT_EQ(FireEvent(Crc32String("EV3"), 0, 0), 0);
  EXPECT_EQ(EventCount(), 0);
}

}  // namespace
