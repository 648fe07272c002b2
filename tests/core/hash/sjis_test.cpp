// Shift_JIS rules: trail bytes that look like "\\", "[", "]", "|" or letters are never
// taken for those characters.
#include <gtest/gtest.h>

#include <string>

#include "core/util/sjis.h"

TEST(Sjis, CaseFoldingSkipsTrailBytes) {
  // ア (83 41) .. セ (83 5A) have trail bytes in A-Z; they must stay as they are.
  std::string s = "ABCアセ表ソX";
  std::string t = s;
  SjisToLower(&t[0]);
  EXPECT_EQ(t, "abcアセ表ソx");
  SjisToUpper(&t[0]);
  EXPECT_EQ(t, "ABCアセ表ソX");
  EXPECT_EQ(SjisCompareNoCase("ABCア", "abcア"), 0);
  EXPECT_NE(SjisCompareNoCase("ア", "\x83\x61"), 0);  // trail 0x41 is not folded to 0x61
}

TEST(Sjis, SearchesStepOverTrailBytes) {
  EXPECT_EQ(SjisFindChar("ソ表ー", '\\'), nullptr);  // 83 5C, 95 5C
  EXPECT_EQ(SjisFindChar("ー", '['), nullptr);        // 81 5B
  EXPECT_EQ(SjisFindChar("ゾ", ']'), nullptr);        // 83 5D
  EXPECT_EQ(SjisFindChar("ポ", '|'), nullptr);        // 83 7C
  const char *path = "data\\ソフト\\表.png";
  EXPECT_STREQ(SjisFileNamePart(path), "表.png");
  EXPECT_STREQ(SjisFindLastChar(path, '.'), ".png");
  char buf[4];
  SjisCopy(buf, sizeof buf, "aアb");  // cut at a character boundary
  EXPECT_STREQ(buf, "aア");
  SjisCopy(buf, sizeof buf, "abア");
  EXPECT_STREQ(buf, "ab");
}
