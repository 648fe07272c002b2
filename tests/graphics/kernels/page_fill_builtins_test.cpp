// The fill and copy built-ins called from an assembled script through the dispatcher:
// keys, the arguments read from the top down, float arguments, the kept and discarded
// result and the refusal reported through the script error reporter.
#include <gtest/gtest.h>
#include <stdint.h>

#include "core/util/crc.h"
#include "core/interp/script_vars.h"
#include "graphics/page.h"
#include "graphics/page_fill_builtins.h"
#include "tests/core/interp_support/interp_env.h"
#include "tests/graphics/kernels/pixel_fixture.h"

namespace {

class FillBuiltins : public InterpTest {
 protected:
  void TearDown() override {
    while (FirstPage()) ReleasePage(FirstPage(), 1);
    InterpTest::TearDown();
  }
  static void SetGlobal(const char *name, int32_t value) {
    Item it = MakeIntItem(value);
    it.hash = Crc32String(name);
    it.scope = SCOPE_GLOBAL;
    FindOrCreateVariable(&it, nullptr);
  }
  void Run(const char *function) {
    StartAt(0, "FILL", function);
    RunAll(100);
  }
};

TEST_F(FillBuiltins, CalledFromAScript) {
  RegisterPageFillBuiltins();
  PageRecord *p = CreatePage24Clear(8, 4, 0);
  PageRecord *q = CreatePage24Clear(8, 4, 0);
  SetGlobal("@page@GLOBAL", PageHandle(p));
  SetGlobal("@page2@GLOBAL", PageHandle(q));
  SetGlobal("@result@GLOBAL", -1);

  Run("$boxfill@GLOBAL");
  EXPECT_EQ(ErrorsSeen(), 0) << LastError();
  EXPECT_EQ(IntVar("@result@GLOBAL"), 0);
  EXPECT_EQ(Px(p, 0, 1)[0], 0);  // x 1.9 is 1
  EXPECT_EQ(Px(p, 1, 1)[0], 3);  // blue of 0x00BBGGRR
  EXPECT_EQ(Px(p, 2, 2)[2], 1);  // red
  EXPECT_EQ(Px(p, 3, 1)[0], 0);  // w 2.5 is 2

  Run("$copy@GLOBAL");
  EXPECT_EQ(ErrorsSeen(), 0) << LastError();
  EXPECT_EQ(Px(q, 4, 0)[0], 3);  // (1,1)-(2,2) of p lands at (4,0) of q
  EXPECT_EQ(Px(q, 5, 1)[2], 1);
  EXPECT_EQ(Px(q, 6, 0)[0], 0);

  Run("$badcopy@GLOBAL");
  EXPECT_EQ(ErrorsSeen(), 1);
  EXPECT_NE(LastError().find("grp_copy : 転送元ページが存在しません"), std::string::npos) << LastError();

  Run("$short@GLOBAL");
  EXPECT_EQ(ErrorsSeen(), 1);
  EXPECT_EQ(Px(p, 1, 1)[0], 3);  // nothing reversed
}

}  // namespace
