// Threads: fresh and reset state, ids with their wrap, owner links, wake delays, and
// the script clock across timer wrap.
#include <gtest/gtest.h>

#include "core/util/random.h"
#include "core/interp/script_clock.h"
#include "core/interp/script_stack.h"
#include "core/interp/script_thread.h"
#include "tests/core/interp_support/interp_env.h"

namespace {

using Threads = InterpTest;

TEST_F(Threads, FreshAndResetThreadsHoldOneIntZero) {
  ScriptThread *t = BareMain();
  EXPECT_EQ(t->stack[0].type, TYPE_INT);
  EXPECT_EQ(t->stack[0].value.i, 0);
  // Slot 0 holds the int zero below the first frame, so an empty frame 0 has both base and stack
  // pointer at 1.
  EXPECT_EQ(t->frames[0].base, 1);
  EXPECT_EQ(t->frames[0].sp, 1);
  EXPECT_EQ(t->vars.capacity, 1024);
  Item v = MakeIntItem(9);
  v.hash = 77;
  v.scope = SCOPE_THREAD;
  FindOrCreateVariable(&v, nullptr);
  PushString("on the stack");
  PushCallFrame(t);
  PushString("deeper");
  t->state = THREAD_TERMINATING;
  // The reset has to release the strings of both frames, not just those of the innermost one.
  ResetThread(t);
  EXPECT_EQ(t->depth, 0);
  EXPECT_EQ(t->state, THREAD_RUNNING);
  EXPECT_EQ(CurrentFrame(), &t->frames[0]);
  EXPECT_EQ(t->frames[0].sp, 1);
  EXPECT_EQ(LiveStringObjects(), 0);
  EXPECT_EQ(FindVariableAnyScope(77)->value.i, 9);  // thread variables are kept
}

TEST_F(Threads, FramePushCopiesCallerState) {
  ScriptThread *t = BareMain();
  PushInt(1);
  t->frames[0].line = 12;
  PushCallFrame(t);
  EXPECT_EQ(t->depth, 1);
  EXPECT_EQ(CurrentFrame(), &t->frames[1]);
  EXPECT_EQ(t->frames[1].line, 12);
  // The new frame starts at the caller's stack pointer: slot 0 and the pushed 1 are below it,
  // which gives 2.
  EXPECT_EQ(t->frames[1].base, 2);
  EXPECT_EQ(t->frames[1].sp, 2);
}

TEST_F(Threads, IdsStartFromTheSeedAndWrapPastUsedOnes) {
  RandSeed(12345);
  int r = RandNext();
  // Seeding again replays the same draw, so the test can work out the first id. A result of 0
  // becomes 1, since 0 is the main thread's id.
  RandSeed(12345);
  ResetThreadIds();
  int32_t seed = int32_t(uint32_t(r % 16386) << 16);
  EXPECT_EQ(NewScriptThread(-1)->id, seed ? seed : 1);
  EXPECT_EQ(NewScriptThread(-1)->id, (seed ? seed : 1) + 1);

  SetNextThreadId(0x7FFFFFFF);  // through the negative values
  EXPECT_EQ(NewScriptThread(-1)->id, 0x7FFFFFFF);
  EXPECT_EQ(NewScriptThread(-1)->id, int32_t(0x80000000u));
  SetNextThreadId(-4);
  EXPECT_EQ(NewScriptThread(-1)->id, -4);
  // Passing -1 asks for a generated id, while another value is used as given; this one puts 2 in
  // the way of the counter.
  NewScriptThread(2);
  EXPECT_EQ(NewScriptThread(-1)->id, -3);
  EXPECT_EQ(NewScriptThread(-1)->id, 1);  // -2, -1 and 0 are never handed out
  EXPECT_EQ(NewScriptThread(-1)->id, 3);  // 2 is in use after the wrap
}

TEST_F(Threads, OrphansEndWhenTheirOwnerEndsOrIsGone) {
  ScriptThread *owner = NewScriptThread(5);
  ScriptThread *child = NewScriptThread(6);
  ScriptThread *other = NewScriptThread(7);
  child->owner = owner;
  other->owner = owner;
  EXPECT_EQ(TerminateOrphanThreads(), 0);
  owner->state = THREAD_TERMINATING;
  // Both child and other belong to the ending owner, yet the result is 1: it is not a count of the
  // threads ended.
  EXPECT_EQ(TerminateOrphanThreads(), 1);
  EXPECT_EQ(child->state, THREAD_TERMINATING);
  EXPECT_EQ(child->owner, nullptr);

  ScriptThread *grand = NewScriptThread(8);
  grand->owner = other;
  // Set running and without an owner again, so that freeing it affects just its own child. The
  // child must still end although its owner link is null by then, so a null link alone does not
  // prove that a thread never had an owner.
  other->state = THREAD_RUNNING;
  other->owner = nullptr;
  FreeThread(other);  // its child loses the owner link but is still an orphan
  EXPECT_EQ(grand->owner, nullptr);
  child->state = owner->state = THREAD_RUNNING;
  EXPECT_EQ(TerminateOrphanThreads(), 1);
  EXPECT_EQ(grand->state, THREAD_TERMINATING);
}

TEST_F(Threads, WakeDelayUsesSignedDifferencesAcrossWrap) {
  SetTestClock(0xFFFFFFF0u);
  ScriptThread *a = NewScriptThread(1);
  ScriptThread *b = NewScriptThread(2);
  a->frames[0].wakeTime = -1;
  b->frames[0].wakeTime = 5;  // 21 ms ahead, after the wrap
  // The result is not the distance: 21 ms ahead gives 1, and a due or passed time gives 0. A wake
  // time of -1 does not count as due.
  EXPECT_EQ(NextWakeDelay(), 1);
  b->frames[0].wakeTime = int32_t(0xFFFFFFF0u);  // due now
  EXPECT_EQ(NextWakeDelay(), 0);
  b->frames[0].wakeTime = int32_t(0xFFFFFFE0u);  // passed
  EXPECT_EQ(NextWakeDelay(), 0);
  b->frames[0].wakeTime = -1;
  EXPECT_EQ(NextWakeDelay(), 1);
  // Zero means due at once, whatever the clock says. As a plain time it would lie 16 ms ahead and
  // give 1.
  b->frames[0].wakeTime = 0;
  EXPECT_EQ(NextWakeDelay(), 0);
}

TEST_F(Threads, ClockOffsetAndSpeedAcrossTimerWrap) {
  SetTestClock(0xFFFFFFF0u);
  Clock().offset = 0x20;
  // 0xFFFFFFF0 plus 0x20 wraps to 0x10.
  EXPECT_EQ(GameTime(), 0x10);
  Clock().offset = 0;
  Clock().speedBase = 0xFFFFFFF0u;
  Clock().speedFactor = 2.0;
  SetTestClock(0x10);  // 32 ms later, across the wrap
  // The time since the speed base is scaled and added to that base: 32 ms at factor 2 adds 64, and
  // at 0.5 it adds 16.
  EXPECT_EQ(GameTime(), int32_t(0xFFFFFFF0u + 64));
  Clock().speedFactor = 0.5;
  EXPECT_EQ(GameTime(), int32_t(0xFFFFFFF0u + 16));
  EXPECT_EQ(TimeDiff(5, int32_t(0xFFFFFFFBu)), 10);
}

TEST_F(Threads, FastPassHoldsTheClockUntilHalfASecondAway) {
  SetTestClock(5000);
  SampleFrameTime();
  EXPECT_EQ(GetFrameTime(), 5000);
  Clock().fast = 1;
  SetTestClock(5500);
  SampleFrameTime();
  // Exactly 500 ms away still holds the old time; 501 ms ends the fast pass.
  EXPECT_EQ(GetFrameTime(), 5000);
  EXPECT_EQ(Clock().fast, 1);
  SetTestClock(5501);
  SampleFrameTime();  // the flag ends; this pass keeps the old time
  EXPECT_EQ(Clock().fast, 0);
  EXPECT_EQ(GetFrameTime(), 5000);
  SampleFrameTime();
  EXPECT_EQ(GetFrameTime(), 5501);
}

}  // namespace
