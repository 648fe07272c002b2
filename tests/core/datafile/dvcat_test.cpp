// dvcat as a child process: mounts and lookups as the engine does them, and the paths
// that end the program (damaged archives of every kind, a duplicate answered Cancel).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/support/box_script.h"
#include "tests/support/child_process.h"
#include "tests/support/test_files.h"

namespace {

// Runs dvcat from a command line and compares its exit code, standard output and standard error.
// Member contents reach the output with nothing between them, while MOUNT, NOTFOUND and BOX lines
// go to the error stream. The archives and folders named in the arguments must already lie in the
// current directory.
ChildResult RunDvcat(const std::string &args) { return RunChild(DVCAT_EXE, args, ".", false); }

// Box and MOUNT lines are written in UTF-8.
std::string Utf8(const char *sjis) { return SjisToUtf8(sjis); }

TEST(Dvcat, MountsAndPrintsThroughTheEngineSearch) {
  ChildResult r = RunDvcat("-d order -g arcv1 -s loose -g no_such -- o_plain.png C_V1.DAT 背景表ソ.png missing.png");
  EXPECT_EQ(r.code, 1u);
  EXPECT_EQ(r.out, "folderonehaikei");
  EXPECT_EQ(r.err, "MOUNT arcv1 1\nMOUNT loose 0\nMOUNT no_such -1\nNOTFOUND missing.png\n");
  r = RunDvcat("-g arcv3 c_v3.dat");
  EXPECT_EQ(r.code, 0u);
  EXPECT_EQ(r.out, "three");
  EXPECT_EQ(r.err, "MOUNT arcv3 2\n");
}

TEST(Dvcat, DamagedArchivesEndTheProgram) {
  const char *kinds[] = {"magic",     "short-header", "short-index", "empty", "unsorted",
                         "extra-byte", "missing-byte", "huge-count", "decreasing"};
  // Nine kinds for version 1 and eight each for versions 2 and 3, since "decreasing" is version 1
  // only: 9 + 8 + 8 = 25.
  int runs = 0;
  for (int version = 1; version <= 3; ++version) {
    for (const char *kind : kinds) {
      if (strcmp(kind, "decreasing") == 0 && version != 1) continue;
      std::string group = "brk_v" + std::to_string(version) + "_" + kind;
      SCOPED_TRACE(group);
      // A group that is not there only prints MOUNT with -1 and the run goes on, so a missing
      // fixture has to be told apart from a damaged one.
      ASSERT_TRUE(FileExistsAt(group + ".arc"));
      ChildResult r = RunDvcat("-g " + group + " p.png");
      EXPECT_EQ(r.code, 0xFFFFFFFFul);
      EXPECT_EQ(r.err, "BOX error: " + Utf8(("ファイル[" + group + "]が破損しています。再インストールしてください").c_str()) + "\n");
      EXPECT_EQ(r.out, "");
      ++runs;
    }
  }
  EXPECT_EQ(runs, 25);
  // The "%s" in the group name must reach the box text unchanged, not act as a format.
  ChildResult r = RunDvcat("-g brk%s");
  EXPECT_EQ(r.code, 0xFFFFFFFFul);
  EXPECT_EQ(r.err, "BOX error: " + Utf8("ファイル[brk%s]が破損しています。再インストールしてください") + "\n");
}

TEST(Dvcat, DuplicateKeyAnsweredCancelEndsTheProgram) {
  ChildResult r = RunDvcat("-a cancel -g dupcancel d.png");
  EXPECT_EQ(r.code, 0xFFFFFFFFul);
  EXPECT_EQ(r.err.rfind("BOX retry: " + Utf8("ファイル[ d.png ]が["), 0), 0u) << r.err;
  // The box comes up during the mount, so Cancel ends the run before any MOUNT line is written.
  EXPECT_EQ(r.err.find("MOUNT"), std::string::npos);
  r = RunDvcat("-g dupcancel d.png");  // Retry, the default, goes on
  EXPECT_EQ(r.code, 0u);
  EXPECT_TRUE(r.out == "1" || r.out == "2") << r.out;
  EXPECT_NE(r.err.find("MOUNT dupcancel 0\n"), std::string::npos) << r.err;
}

}  // namespace
