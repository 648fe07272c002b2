// The fill, copy and blend built-ins on a script thread's operand stack: keys, the
// arguments read from the top down, float arguments, the pushed result and the
// refusal reported through the script error reporter.
#include <gtest/gtest.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "core/crc.h"
#include "core/script_stack.h"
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
  // Pushes the arguments last to first, as compiled code does, and calls the built-in.
  void Call(const char *name, const std::vector<Item> &args) {
    const PageFillBuiltin *b = FindPageFillBuiltin(Crc32String((std::string("$") + name + "@DORVAK_INTER").c_str()));
    ASSERT_NE(b, nullptr) << name;
    for (size_t i = args.size(); i-- > 0;) PushValue(args[i]);
    const int32_t before = StackPointer();
    EXPECT_EQ(RunPageFillBuiltin(*b, static_cast<int32_t>(args.size())), 0);
    ASSERT_EQ(StackPointer(), before + 1);  // exactly one result, the arguments untouched
    EXPECT_EQ(StackTop()->type, TYPE_INT);
    EXPECT_EQ(StackTop()->value.i, 0);
  }
  static Item Int(int32_t v) { return MakeIntItem(v); }
  static Item Float(float f) {
    Item it = MakeIntItem(0);
    it.type = TYPE_FLOAT;
    SetWordBits(it.value, FloatToBits(f));
    return it;
  }
};

TEST_F(FillBuiltins, EveryBuiltInHasItsKey) {
  EXPECT_EQ(kPageFillBuiltinCount, 11);
  for (int i = 0; i < kPageFillBuiltinCount; ++i)
    EXPECT_EQ(kPageFillBuiltins[i].key, Crc32String((std::string("$") + kPageFillBuiltins[i].name + "@DORVAK_INTER").c_str()));
  EXPECT_EQ(FindPageFillBuiltin(Crc32String("$grp_zoom@DORVAK_INTER")), nullptr);
}

TEST_F(FillBuiltins, ArgumentsComeFromTheTopAndRefusalsAreReported) {
  BareMain();
  PageRecord *p = CreatePage24Clear(8, 4, 0);
  Call("grp_boxfill", {Int(PageHandle(p)), Float(1.9f), Int(1), Float(2.5f), Int(2), Int(0x00030201)});
  EXPECT_EQ(ErrorsSeen(), 0);
  EXPECT_EQ(Px(p, 0, 1)[0], 0);  // x 1.9 is 1
  EXPECT_EQ(Px(p, 1, 1)[0], 3);  // blue of 0x00BBGGRR
  EXPECT_EQ(Px(p, 2, 2)[2], 1);
  EXPECT_EQ(Px(p, 3, 1)[0], 0);  // w 2.5 is 2
  Call("grp_copy", {Int(12345), Int(0), Int(0), Int(1), Int(1), Int(PageHandle(p))});
  EXPECT_EQ(ErrorsSeen(), 1);
  EXPECT_NE(LastError().find("grp_copy : 転送元ページが存在しません"), std::string::npos);
  Call("grp_reverse", {Int(PageHandle(p))});  // missing arguments read as 0: nothing drawn
  EXPECT_EQ(ErrorsSeen(), 1);
}

}  // namespace
