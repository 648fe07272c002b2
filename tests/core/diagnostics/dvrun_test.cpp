// The engine's start routine offers the utility built-ins: dvrun runs a game whose
// start object calls one of each table and writes a trace to the debug log.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/test_files.h"

namespace {

TEST(DvrunBuiltins, NumbersStringsArraysAndTheLogReachAGame) {
  remove("game/debugout.log");
  ChildResult r = RunChild(DVRUN_EXE, "--dev", "game");
  ASSERT_EQ(r.code, 0u) << r.err;
  EXPECT_EQ(r.err, "");
  std::istringstream hashes(ReadWholeFile("game/hashes.txt"));
  std::string grid, mid, abs;
  hashes >> grid >> mid >> abs;
  EXPECT_NE(r.out.find("G " + grid + " 3 1,2,3:0,0,0,0,0,0\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("G " + mid + " 2 83438345\n"), std::string::npos) << r.out;  // イウ
  EXPECT_NE(r.out.find("G " + abs + " 0 4\n"), std::string::npos) << r.out;
  std::string log = ReadWholeFile("game/debugout.log");
  ASSERT_GT(log.size(), 12u);
  EXPECT_EQ(log.substr(12), "%d \r\nstart.dvs(2)\r\n-------------------\r\n");
}

}  // namespace
