// regist_arcfile and release_arcfile called from a script: the group named by the
// path's file-name part is emptied, then filled again at its old place in the order.
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>

#include "core/datafs/datafile.h"
#include "core/datafs/datafile_builtins.h"
#include "tests/core/interp_support/interp_env.h"

namespace {

std::string Member(const char *name) {
  FILE *f = OpenDataFile(name, "rb");
  if (!f) return "(none)";
  char buf[4] = {0};
  size_t n = fread(buf, 1, 3, f);
  fclose(f);
  return std::string(buf, n);
}

class DataGroupBuiltins : public InterpTest {};

TEST_F(DataGroupBuiltins, ReleaseAndRegistKeepTheGroupsPlace) {
  RegisterDataFileBuiltins();
  ASSERT_EQ(OpenArchiveGroup("first", 0), GROUP_ARCHIVE);
  ASSERT_EQ(OpenArchiveGroup("second", 0), GROUP_ARCHIVE);
  EXPECT_EQ(Member("x.txt"), "one");

  StartAt(0, "GROUPS", "$release@GLOBAL");
  RunAll(100);
  EXPECT_EQ(ErrorsSeen(), 0) << LastError();
  EXPECT_EQ(IntVar("@result@GLOBAL"), 0);  // each pushes 0
  EXPECT_EQ(Member("x.txt"), "two");       // only the second group holds it now

  StartAt(0, "GROUPS", "$regist@GLOBAL");
  RunAll(100);
  EXPECT_EQ(ErrorsSeen(), 0) << LastError();
  EXPECT_EQ(Member("x.txt"), "one");  // back before "second" in the search order
}

}  // namespace
