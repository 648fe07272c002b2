// dvrun as a child process: the variable listing, the trace, the frame limit, a missing function
// and objects that do not load, each with its box and exit code.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/box_script.h"
#include "tests/support/child_process.h"
#include "tests/support/test_files.h"

namespace {

ChildResult Dvrun(const std::string &folder, const std::string &args = "") {
  return RunChild(DVRUN_EXE, args, folder);
}

std::string Box(const char *kind, const char *sjisText) {
  return std::string("BOX ") + kind + ": " + SjisToUtf8(sjisText) + "\n";
}

const unsigned long kEnded = 0xFFFFFFFFul;  // the error box's Cancel: exit code -1

TEST(Dvrun, PrintsEternalThenGlobalVariablesByHash) {
  ChildResult r = Dvrun("vars");
  EXPECT_EQ(r.code, 0u) << r.err;
  EXPECT_EQ(r.out, ReadWholeFile("vars.expected"));
  EXPECT_EQ(r.err, "");
}

TEST(Dvrun, MountsGroupsGivenOnTheCommandLine) {
  ChildResult r = Dvrun("archived", "-g pack");
  EXPECT_EQ(r.code, 0u) << r.err;
  EXPECT_EQ(r.out, ReadWholeFile("vars.expected"));
}

TEST(Dvrun, TraceNamesEveryInstructionBeforeItRuns) {
  ChildResult r = Dvrun("trace", "--trace");
  EXPECT_EQ(r.code, 0u) << r.err;
  EXPECT_EQ(r.err,
            "T 0 START.DVO 00000000 push\n"
            "T 0 START.DVO 00000006 stp.set.i\n"
            "T 0 START.DVO 00000010 op.0999\n"
            "T 0 START.DVO 00000012 ret\n");
  EXPECT_NE(r.out.find(" 0 2\n"), std::string::npos) << r.out;
}

TEST(Dvrun, TheDeepestFrameIs255AndOneMoreEndsTheProgram) {
  ChildResult ok = Dvrun("depth255");
  EXPECT_EQ(ok.code, 0u);
  EXPECT_NE(ok.out.find(" 0 255\n"), std::string::npos) << ok.out;  // 255 calls below main
  for (const char *answer : {"retry", "cancel"}) {
    ChildResult deep = Dvrun("depth256", std::string("-a ") + answer);
    EXPECT_EQ(deep.code, kEnded) << answer;
    EXPECT_EQ(deep.err, Box("retry", "スタックオーバーフロー : ネストが深すぎます")) << answer;
    EXPECT_EQ(deep.out, "");
  }
}

TEST(Dvrun, AMissingFunctionAsksUntilCancel) {
  ChildResult r = Dvrun("nofunc", "-a retry,retry,cancel");  // shown in product mode too
  EXPECT_EQ(r.code, kEnded);
  // The callee's frame is open already: it names the call's line twice.
  std::string box = Box("retry", "START.DVO(3).START.DVO(3) : 関数 [9DCE80B9] がメモリ上に発見できませんでした。\n関数が存在する場合には、$load_libraryを忘れていませんか？\nグループ指定(@～～)は正しく行われていますか？");
  EXPECT_EQ(r.err, box + box + box);
}

TEST(Dvrun, ObjectsThatDoNotLoadAskForRetry) {
  std::string box = Box("retry", "DorvakObj : ファイル [start] の読み込みで失敗しました");
  for (const char *folder : {"missing", "badmagic", "scrambled", "short"}) {
    ChildResult r = Dvrun(folder, "-a retry,cancel");
    EXPECT_EQ(r.code, kEnded) << folder;
    EXPECT_EQ(r.err, box + box) << folder;
  }
}

}  // namespace
