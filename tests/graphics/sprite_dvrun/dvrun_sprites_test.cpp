// dvrun starts the engine through the same routine as the engine program, so the
// sprites' frame work runs under it and a sprite_move_wait ends when the move arrives.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/child_process.h"
#include "tests/support/test_files.h"

namespace {

TEST(DvrunSprites, AMoveWaitEndsWhenTheSpriteArrives) {
  ChildResult r = RunChild(DVRUN_EXE, "--ms 20000", "moving");
  EXPECT_EQ(r.code, 0u) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string expected = ReadWholeFile("expected.txt");
  const size_t cut = expected.find('\n') + 1;
  EXPECT_NE(r.out.find(expected.substr(0, cut)), std::string::npos) << r.out;  // @x: 50
  EXPECT_NE(r.out.find(expected.substr(cut)), std::string::npos) << r.out;     // @moving: 0
}

}  // namespace
