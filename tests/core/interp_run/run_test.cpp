// Assembled objects run through the real loop: calls with their argument convention,
// locals, branches, switch and case, jump tables, error locations, function lookup
// across objects, return hooks, thread order, reference counts and reloading.
#include <gtest/gtest.h>

#include <string>

#include "core/util/byte_cursor.h"
#include "core/util/crc.h"
#include "core/interp/interp_loop.h"
#include "core/interp/script_call.h"
#include "core/interp/script_object.h"
#include "core/interp/script_stack.h"
#include "core/interp/script_thread.h"
#include "tests/core/interp_support/interp_env.h"
#include "tests/support/test_files.h"

namespace {

using Programs = InterpTest;

void ExpectHits(std::initializer_list<std::pair<const char *, int>> table) {
  for (const auto &row : table) EXPECT_EQ(Hits(row.first), row.second) << row.first;
}

TEST_F(Programs, CallsPassArgumentsLocalsAndResults) {
  StartMain("CALLS");
  EXPECT_EQ(RunAll(), RUN_OVER);
  ExpectHits({{"two_result", 1}, {"keep_balance", 1}, {"extra_result", 1}, {"two_first", 2}, {"two", 2},
              {"short_a", 1}, {"short_b", 1}, {"short_count", 1}, {"short_result", 1}, {"count", 11},
              {"discard_balance", 1}, {"local_int", 1}, {"local_str", 1}, {"local_pre", 1}, {"local_post", 1},
              {"local_after", 1}, {"local_elem", 1}, {"local_argc", 1}, {"end", 1}});
  EXPECT_EQ(ErrorsSeen(), 1);
  EXPECT_NE(LastError().find("関数のパラメータが不足しています。"), std::string::npos) << LastError();
}

TEST_F(Programs, ResolvedCallTargetsAreKeptAndForgedOnesIgnored) {
  ObjRecord *o = DorvakObj("CALLS");
  // The second call of main carries a nonzero target in the file; it is never used.
  StartMain("CALLS");
  RunAll();
  EXPECT_EQ(Hits("extra_result"), 1);
  uint8_t *site = o->code + 28;  // call-target operand of the first call instruction
  ASSERT_EQ(LoadU16(site - 6), 0x80F);
  uint32_t first = LoadU32(site);
  EXPECT_NE(first, 0u);
  StartMain("CALLS");  // a second run uses the stored target
  RunAll();
  EXPECT_EQ(LoadU32(site), first);
  EXPECT_EQ(Hits("two_result"), 2);
}

TEST_F(Programs, NativeCodeCallsAScriptFunction) {
  ScriptThread *t = StartAt(0, "CALLS", "$tail@GLOBAL");
  SwitchThread(t);
  PushInt(7);
  PushInt(3);
  CallScriptFunction(Crc32String("$two@GLOBAL"), 2);
  RunAll();
  ExpectHits({{"two_first", 1}, {"tail_result", 1}});
}

TEST_F(Programs, RunObjectEntryResetsTheThreadIntoTheEntryPoint) {
  BareMain();
  PushString("dropped by the reset");
  RunObjectEntry("LIB");  // no entry point: reported, and the thread ends on its turn
  EXPECT_EQ(LastError(), "[LIB]実行関数が設定されていません。");
  EXPECT_EQ(LiveStringObjects(), 0);
  EXPECT_EQ(RunAll(), RUN_OVER);
  BareMain();
  RunObjectEntry("calls.dvs");
  RunAll();
  EXPECT_EQ(Hits("end"), 1);
}

TEST_F(Programs, BranchesSwitchCasesAndJumpTables) {
  StartMain("BRANCH");
  RunAll();
  for (const char *n : {"i1", "im1", "fh", "s1", "sj"}) {
    EXPECT_EQ(Hits(std::string(n) + "_true"), 1) << n;
    EXPECT_EQ(Hits(std::string(n) + "_false"), 0) << n;
  }
  for (const char *n : {"i0", "f0", "fm0", "s0"}) {
    EXPECT_EQ(Hits(std::string(n) + "_true"), 0) << n;
    EXPECT_EQ(Hits(std::string(n) + "_false"), 1) << n;
  }
  ExpectHits({{"jf_wrong", 0}, {"eq5", 1}, {"eq6_wrong", 0}, {"gt7", 1}, {"gt3_wrong", 0}, {"lt3", 1},
              {"le5", 1}, {"le6_wrong", 0}, {"ge5", 1}, {"ge4_wrong", 0}, {"streq", 1}, {"strgt", 1},
              {"mixed_wrong", 0}, {"floatlt", 1}});
  // Entries 0, 1 and 2 for the indexes 0, 1 and 2; out of range takes the last entry.
  ExpectHits({{"jt0_0", 1}, {"jt1_1", 1}, {"jt2_2", 1}, {"jt5_2", 1}, {"jtm1_2", 1}, {"jt5_0", 0}, {"jtm1_0", 0}});
  EXPECT_EQ(ErrorsSeen(), 0);
}

TEST_F(Programs, ErrorsNameUpToFourFramesAndGoOn) {
  const char *expected[] = {
      "DEPTH0.DVO(1) : ",
      "DEPTH1.DVO(1).DEPTH1.DVO(2) : ",
      "DEPTH2.DVO(1).DEPTH2.DVO(2).DEPTH2.DVO(3) : ",
      "DEPTH3.DVO(1).DEPTH3.DVO(2).DEPTH3.DVO(3).DEPTH3.DVO(4) : \n",
      "DEPTH4.DVO(2).DEPTH4.DVO(3).DEPTH4.DVO(4).DEPTH4.DVO(5) : \n",
      "DEPTH5.DVO(3).DEPTH5.DVO(4).DEPTH5.DVO(5).DEPTH5.DVO(6) : \n",
  };
  for (int d = 0; d < 6; ++d) {
    InterpFresh();
    StartMain(("DEPTH" + std::to_string(d)).c_str());
    RunAll();
    EXPECT_EQ(LastError(), std::string(expected[d]) + "コード[7777]は定義されていません") << d;
    EXPECT_EQ(Hits("after_unknown"), 1) << d;
  }
  InterpFresh();
  DorvakObj("LIB");
  StartMain("SCENE01");
  RunAll();
  EXPECT_EQ(LastError(), "SCENE01.DVO(12).LIB.DVO(40) : コード[7777]は定義されていません");
  InterpFresh();
  StartMain("PCT%s%n");  // the name is data, not a format
  RunAll();
  EXPECT_EQ(LastError(), "PCT%S%N.DVO(7) : コード[7777]は定義されていません");
}

TEST_F(Programs, FunctionsResolveInTheCallingObjectFirstThenNewest) {
  ObjRecord *lib = DorvakObj("LIBF");
  ObjRecord *a = DorvakObj("A");
  ObjRecord *c = DorvakObj("C");
  uint32_t f = Crc32String("$f@GLOBAL");
  EXPECT_EQ(LookupFunction(f, lib->block), lib->code + lib->functions[0].offset);
  EXPECT_EQ(LookupFunction(f, a->block), a->code + a->functions[0].offset);
  EXPECT_EQ(LookupFunction(f, c->block), a->code + a->functions[0].offset);
  EXPECT_EQ(LookupFunction(Crc32String("$none@GLOBAL"), c->block), nullptr);
  for (const char *name : {"LIBF", "A", "C"}) {
    StartMain(name);
    RunAll();
  }
  ExpectHits({{"from_LIBF_gets_2", 1}, {"from_A_gets_1", 1}, {"from_C_gets_1", 1}});
  EXPECT_EQ(DorvakObj("c.dvs"), c);  // names are compared as object names
  EXPECT_EQ(DorvakObj("C:\\x\\C"), c);
}

TEST_F(Programs, ReturnHookRunsWhenTheFrameReturns) {
  StartMain("RETHOOK");
  EXPECT_EQ(RunAll(), RUN_OVER);
  ExpectHits({{"before", 1}, {"hook", 1}, {"never", 0}});
  EXPECT_EQ(ThreadCount(), 0);
}

TEST_F(Programs, NewestThreadRunsFirstAndAllEndWithTheMainThread) {
  StartAt(7, "TURNS", "$first@GLOBAL");
  StartAt(0, "TURNS", "$second@GLOBAL");
  EXPECT_EQ(RunAll(), RUN_OVER);
  ExpectHits({{"second_ran_first", 1}, {"first_ran_second", 1}});
  EXPECT_EQ(ThreadCount(), 0);
}

TEST_F(Programs, FreedThreadsReleaseEveryValue) {
  StartMain("LEAKS");
  RunAll();
  EXPECT_EQ(ThreadCount(), 0);
  // Only the two global variables are left: a string and a string array with one element.
  EXPECT_EQ(LiveStringObjects(), 2);
  EXPECT_EQ(LiveArrayObjects(), 1);
}

TEST_F(Programs, ReloadingKeepsOldCodeAliveAndRebindsCalls) {
  ASSERT_TRUE(WriteWholeFile("R.DVO", ReadWholeFile("RELOAD_V1.DVO")));
  ObjRecord *r = DorvakObj("R");
  StartMain("CALLER");
  RunAll();
  EXPECT_EQ(Hits("r1"), 1);
  uint8_t *oldEntry = r->code + r->entry;
  ScriptThread *old = NewScriptThread(5);  // still pointing into the first version
  SetFrameCode(&old->frames[0], oldEntry);

  EXPECT_EQ(DorvakObj("R"), r);  // unchanged time: no reload
  EXPECT_EQ(r->code + r->entry, oldEntry);
  ASSERT_TRUE(WriteWholeFile("R.DVO", ReadWholeFile("RELOAD_V2.DVO")));
  SetLooseTime("R.DVO", 2);
  EXPECT_EQ(DorvakObj("R"), r);
  EXPECT_NE(r->code, oldEntry - r->entry);
  EXPECT_EQ(FindObjectByCode(oldEntry), r);

  StartMain("CALLER");
  RunAll();
  ExpectHits({{"r1", 1}, {"r2", 1}, {"r1_entry", 1}});
  EXPECT_EQ(ErrorsSeen(), 0);
}

}  // namespace
