// Every short text over the wildcard and Shift_JIS edge bytes, given to the text
// built-ins directly: in the sanitizer build no handler may read before or after a
// text, whatever its positions, stars or a lead byte left without its trail byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/builtins/builtins.h"
#include "core/interp/builtin_table.h"
#include "core/interp/script_stack.h"
#include "tests/core/interp_support/interp_env.h"

namespace {

std::vector<std::string> ShortTexts() {
  const char pieces[] = {'a', '*', '?', ',', '"', '\x83'};
  std::vector<std::string> out = {""};
  for (size_t from = 0, length = 1; length <= 3; ++length) {
    size_t to = out.size();
    for (size_t k = from; k < to; ++k)
      for (char c : pieces) out.push_back(out[k] + c);
    from = to;
  }
  return out;
}

// Calls the handler with (text, a, b) or (text, other) on the current stack and gives
// back its result, leaving the stack as it was.
int32_t Call(uint32_t key, const std::string &text, const Item *second, int32_t a, int32_t b, int n) {
  int32_t base = StackPointer();
  if (n >= 3) PushInt(b);
  if (n >= 2) {
    if (second) PushString(ItemText(*second));
    else PushInt(a);
  }
  PushString(text.c_str());
  BuiltinCall call = {n, base, 0};
  EXPECT_EQ(FindBuiltin(key)->handler(call), 0);
  const Item *top = StackTop();
  int32_t r = top->type == TYPE_INT ? top->value.i : ItemTextSize(*top);
  StackDrop(base, StackPointer(), 1);
  return r;
}

TEST_F(InterpTest, TextBuiltinsStayInsideEveryShortText) {
  RegisterStringBuiltins();
  BareMain();
  std::vector<std::string> texts = ShortTexts();
  const int32_t positions[] = {-1, 0, 1, 2, 3, 4, 0x7FFFFFFF};
  for (const std::string &t : texts) {
    for (int32_t p : positions) {
      for (int32_t q : positions) EXPECT_LE(Call(BUILTIN_KEY("strmid$"), t, nullptr, p, q, 3), int32_t(t.size()) + 1);
      EXPECT_LE(Call(BUILTIN_KEY("strleft$"), t, nullptr, p, 0, 2), int32_t(t.size()) + 1);
      EXPECT_LE(Call(BUILTIN_KEY("strright$"), t, nullptr, p, 0, 2), int32_t(t.size()) + 1);
      EXPECT_LE(Call(BUILTIN_KEY("strsplit$"), t, nullptr, p, 0, 2), int32_t(t.size()) + 1);
    }
    EXPECT_LE(Call(BUILTIN_KEY("strlen"), t, nullptr, 0, 0, 1), int32_t(t.size()));
    EXPECT_GE(Call(BUILTIN_KEY("num_strsplit"), t, nullptr, 0, 0, 1), 1);
    for (const std::string &u : texts) {
      Item other = MakeIntItem(0);
      other.type = TYPE_STRING;
      other.value.s = NewStringFromText(u.c_str());
      int32_t m = Call(BUILTIN_KEY("strmatch"), t, &other, 0, 0, 2);
      EXPECT_TRUE(m == 0 || m == -1);
      if (t == u && t.find_first_of("*?") == std::string::npos) {
        EXPECT_EQ(m, -1) << t;
      }
      EXPECT_GE(Call(BUILTIN_KEY("strstr"), t, &other, 0, 0, 2), -1);
      int32_t c = Call(BUILTIN_KEY("strcmp"), t, &other, 0, 0, 2);
      EXPECT_EQ(c == 0, t == u) << t << " " << u;
      ReleaseValue(&other);
    }
  }
}

}  // namespace
