// Broken compiled code: every fault is reported and ends the thread, never the process;
// the type and argument errors are reported and the script goes on with fresh values,
// the same through the fast steps as through the plain handlers.
#include <gtest/gtest.h>

#include <stdio.h>

#include <sstream>
#include <string>

#include "core/interp/interp_loop.h"
#include "core/interp/script_thread.h"
#include "tests/core/interp_support/interp_env.h"
#include "tests/support/test_files.h"

namespace {

// Each case runs through the fast steps and through the plain handlers alone (as while
// a trace is set): both report the same, with the same location.
TEST(BrokenCode, EveryCaseIsReportedAndNothingLeaks) {
  std::istringstream list(ReadWholeFile("broken.txt"));
  std::string name, expects;
  int continues, reported, cases = 0;
  while (list >> name >> continues >> reported >> expects) {
    ++cases;
    std::string object = "B_" + name;
    for (char &c : object) c = char(toupper(uint8_t(c)));
    std::string errors[2];
    for (int plain = 0; plain < 2; ++plain) {
      SCOPED_TRACE(name + (plain ? " (plain)" : ""));
      InterpFresh();
      if (plain) UsePlainStepsOnly();
      StartMain(object.c_str());
      EXPECT_EQ(RunAll(100), RUN_OVER);
      EXPECT_EQ(Hits("start"), 1);
      EXPECT_EQ(Hits("after"), continues);
      EXPECT_EQ(ErrorsSeen() > 0, reported != 0);
      if (reported) {
        EXPECT_NE(LastError().find("B_"), std::string::npos) << LastError();  // with its location
      }
      errors[plain] = std::to_string(ErrorsSeen()) + " " + LastError();
      std::istringstream hits(expects == "-" ? "" : expects);
      for (std::string hit; std::getline(hits, hit, ',');) EXPECT_EQ(Hits(hit), 1) << hit;
      EXPECT_EQ(ThreadCount(), 0);
      InterpTearDown();
      EXPECT_EQ(LiveObjects(), 0);
    }
    EXPECT_EQ(errors[0], errors[1]) << name;
  }
  EXPECT_GE(cases, 40);
}

}  // namespace
