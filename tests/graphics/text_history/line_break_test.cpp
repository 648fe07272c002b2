// Line breaking on its own: the three KINSOKU_TYPE behaviours, the line that always
// takes a character at its start, the hanging indent, the character classes stepping
// by Shift_JIS characters, and the command fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/message_layout.h"
#include "graphics/text_command.h"
#include "graphics/text_kinsoku.h"
#include "graphics/text_state.h"

namespace {

// Bytes of text that go on a line where every character is 10 pixels wide (a
// full-width character at half width 5).
struct Break {
  std::string taken;
  int32_t indent;
};
Break Lay(const char *text, int32_t limit, int32_t type, int lineStart = 0, int32_t indent = 0) {
  std::vector<int32_t> widths(LINE_WIDTHS, 10);
  const LineRules rules = {type, 5, 1, 0, 0, 0};
  const int32_t n = BreakLine(text, widths.data(), LINE_WIDTHS, limit, lineStart, rules, &indent);
  return {std::string(text, size_t(n)), indent};
}

TEST(LineBreak, ThreeKinsokuTypes) {
  struct Case {
    const char *text;
    int32_t limit, type;
    const char *taken;
  };
  const Case cases[] = {
      // "。" does not fit: the previous character goes with it.
      {"あいうえお。", 50, 0, "あいうえ"},
      {"あいうえお。", 50, 1, "あいうえ"},
      // ... unless the one before that may not end a line: type 0 breaks without
      // carrying, type 1 carries both.
      {"あいう「え。", 50, 0, "あいう「え"},
      {"あいう「え。", 50, 1, "あいう"},
      // an opening bracket that would end the line is carried to the next one.
      {"あいうえ「お", 50, 0, "あいうえ"},
      {"あいうえ「お", 50, 1, "あいうえ"},
      // type 2: within 2 x 2 full-width places of the edge the line breaks before
      // the first character that may start a line.
      {"あいうえお", 50, 2, "あいう"},
      {"あいうーお", 50, 2, "あいうー"},
      {"あいうえお", 50, 0, "あいうえお"},
      {"abcdefgh", 40, 0, "abcd"},
  };
  for (const Case &c : cases) EXPECT_EQ(Lay(c.text, c.limit, c.type).taken, c.taken) << c.text << " " << c.type;
}

TEST(LineBreak, ALineAtItsStartAlwaysTakesACharacter) {
  EXPECT_EQ(Lay("あい", 5, 0, 1).taken, "あ");
  EXPECT_EQ(Lay("あい", 5, 0, 0).taken, "");
  EXPECT_EQ(Lay("あい", -100, 1, 1).taken, "あ");
  // carrying would leave the line empty: the bracket stays
  EXPECT_EQ(Lay("「あ。", 20, 1, 1).taken, "「");
  EXPECT_EQ(Lay("「あ。", 20, 1, 0).taken, "");
}

TEST(LineBreak, HangingIndentAfterTheOpeningBracket) {
  Break b = Lay("「ああああ」", 30, 0, 1);
  EXPECT_EQ(b.taken, "「ああ");
  EXPECT_EQ(b.indent, 10);
  EXPECT_EQ(Lay("「あ」い", 100, 0, 1).indent, 0);
  // a carried bracket takes its indent back
  EXPECT_EQ(Lay("あい「う", 35, 0, 0, 7).indent, 7);
}

TEST(LineBreak, ClassesStepByCharacters) {
  EXPECT_TRUE(IsLineStartProhibited("。"));
  EXPECT_TRUE(IsLineEndProhibited("「"));
  EXPECT_FALSE(IsLineStartProhibited(""));
  EXPECT_FALSE(IsLineStartProhibited("\x81"));  // a lone lead byte
  // The set 0x8881 'B' holds no 0x8142, though its bytes do.
  EXPECT_FALSE(IsCharInSet("\x81\x42", "\x88\x81\x42"));
  EXPECT_TRUE(IsCharInSet("B", "\x88\x81\x42"));
  EXPECT_TRUE(IsSjisLeadByte(0x81) && IsSjisLeadByte(0xFC) && !IsSjisLeadByte(0xA0));
  EXPECT_TRUE(IsSjisTrailByte(0x40) && IsSjisTrailByte(0x80) && !IsSjisTrailByte(0x7F));
}

TEST(TextCommand, NumberFieldsAreReadInsideTheirString) {
  EXPECT_EQ(ReadCommandNumber("c0x000000ff0xFFFFFFFF", 1), 255);
  EXPECT_EQ(ReadCommandNumber("c0x000000ff0xFFFFFFFF", 11), -1);
  EXPECT_EQ(ReadCommandNumber("c0x000000ff0xaBcDeF01", 11), int32_t(0xABCDEF01));
  EXPECT_EQ(ReadCommandNumber("c0x0000", 1), 0);        // digits past the end read 0
  EXPECT_EQ(ReadCommandNumber("c0x000012", 1), 0x1200);
  EXPECT_EQ(ReadCommandNumber("c0xzz0000z1", 1), 1);    // non-hex digits read 0
  EXPECT_EQ(ReadCommandNumber("c", 41), 0);
  char buffer[TEXT_BYTES] = "l";
  AppendCommandNumber(buffer, -2);
  EXPECT_STREQ(buffer, "l0xfffffffe");
}

}  // namespace
