// The configuration line reader and the plain lookups: tokens, comments, the "|"
// rule with Shift_JIS trail bytes, the 99-byte reach, line length and count limits,
// "[EOF]", text-stream line ends, and cut values.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "core/config/config.h"

namespace {

class ConfigParse : public testing::Test {
 protected:
  void SetUp() override { FreeConfig(); }
  void TearDown() override { FreeConfig(); }
  void Parse(const std::string &text) { ParseConfigText(text.data(), text.size()); }
  std::string Value(const char *key) {
    const char *v = FindConfigValue(key);
    return v ? v : "<unset>";
  }
};

TEST_F(ConfigParse, TokensCommentsAndFirstOccurrence) {
  Parse("TITLEBAR My|Game\n"
        "APPNAME My Game\n"
        "CLIENT_WIDTH 800\n"
        "CLIENT_WIDTH 1024\n"
        "client_height 600\n"
        " CLIENT_HEIGHT 700\n"
        "\tSAVETOMYDOC 1\n"
        "//HELP_FILE a.chm\n"
        "/URL x\n"
        "\n"
        "KEYONLY\n"
        "VERSION\t\t1.0  trailing words\r\n"
        "MUSICVOL 12abc\n"
        "SOUNDVOL abc\n"
        "VOICEVOL -5\n"
        "MAX_FPS 99999999999\n");
  EXPECT_EQ(Value("TITLEBAR"), "My Game");
  EXPECT_EQ(Value("APPNAME"), "My");
  EXPECT_EQ(GetConfigInt("CLIENT_WIDTH", 640), 800);
  EXPECT_EQ(GetConfigInt("CLIENT_HEIGHT", 480), 480);  // neither lower case nor a leading blank
  EXPECT_EQ(Value("SAVETOMYDOC"), "<unset>");
  EXPECT_EQ(Value("HELP_FILE"), "<unset>");
  EXPECT_EQ(Value("/URL"), "<unset>");
  EXPECT_EQ(Value("KEYONLY"), "<unset>");
  EXPECT_EQ(Value("VERSION"), "1.0");
  EXPECT_EQ(GetConfigInt("MUSICVOL", 1), 12);
  EXPECT_EQ(GetConfigInt("SOUNDVOL", 1), 0);
  EXPECT_EQ(GetConfigInt("VOICEVOL", 1), -5);
  EXPECT_EQ(GetConfigInt("MAX_FPS", 1), 2147483647);
  EXPECT_EQ(GetConfigInt("MISSING", 77), 77);
}

TEST_F(ConfigParse, BarRuleStepsOverTrailBytes) {
  // "ポ" is 0x83 0x7C: its trail byte is the code of "|" and must stay.
  Parse("TITLEBAR ポ|ポ|ソ表\n"
        "FC_NAME ＭＳ|ゴシック\n");
  EXPECT_EQ(Value("TITLEBAR"), "ポ ポ ソ表");
  EXPECT_EQ(Value("FC_NAME"), "ＭＳ ゴシック");
  EXPECT_EQ(strlen(FindConfigValue("TITLEBAR")), 10u);
}

TEST_F(ConfigParse, ValueMustStartWithin99BytesOfTheKey) {
  Parse("NEAR" + std::string(98, ' ') + "yes\n" + "FAR" + std::string(99, ' ') + "no\n" +
        "TABS" + std::string(98, '\t') + "ok\n");
  EXPECT_EQ(Value("NEAR"), "yes");
  EXPECT_EQ(Value("FAR"), "<unset>");
  EXPECT_EQ(Value("TABS"), "ok");
}

TEST_F(ConfigParse, LongLinesGoOnAsTheNextLine) {
  // 511 bytes fill the first line; the rest of the same text line is read as a new one.
  Parse("//" + std::string(509, 'x') + "CLIENT_WIDTH 800\n" +
        "APPNAME " + std::string(503, 'a') + "bbb\n");
  EXPECT_EQ(GetConfigInt("CLIENT_WIDTH", 640), 800);
  EXPECT_EQ(Value("APPNAME"), std::string(503, 'a'));
  EXPECT_EQ(Value("bbb"), "<unset>");
}

TEST_F(ConfigParse, FourHundredLinesAndEofEndTheFile) {
  for (const char *end : {"\n", "\r\n"}) {
    FreeConfig();
    std::string text;
    for (int i = 1; i < 400; ++i) text += (i % 2 ? "// filler" : "") + std::string(end);
    text += std::string("LINE400 yes") + end + "LINE401 no" + end;
    Parse(text);
    EXPECT_EQ(Value("LINE400"), "yes") << "line end " << strlen(end);
    EXPECT_EQ(Value("LINE401"), "<unset>");
  }
  FreeConfig();
  Parse("A 1\n[EOF] trailing\nB 2\n");
  EXPECT_EQ(Value("A"), "1");
  EXPECT_EQ(Value("B"), "<unset>");
  FreeConfig();
  Parse(std::string("C 3\n\x1A" "D 4\n"));  // Ctrl-Z ends a text stream
  EXPECT_EQ(Value("C"), "3");
  EXPECT_EQ(Value("D"), "<unset>");
  FreeConfig();
  Parse(std::string("E 5\0F 6\n", 9));  // bytes after a zero in a line are not looked at
  EXPECT_EQ(Value("E"), "5");
}

TEST_F(ConfigParse, SecondFileAppendsBehindTheFirst) {
  Parse("A first\n");
  Parse("A second\nB other\n");
  EXPECT_EQ(Value("A"), "first");
  EXPECT_EQ(Value("B"), "other");
  int n = 0;
  for (const ConfigEntry *e = FirstConfigEntry(); e; e = e->next) ++n;
  EXPECT_EQ(n, 3);
}

TEST_F(ConfigParse, StringsAreCutToTheBuffer) {
  Parse("TITLEBAR ABCDEFGHIJ\nAPPNAME ＡＢＣＤＥ\n");
  char small[8];
  memset(small, 'z', sizeof small);
  EXPECT_EQ(GetConfigString("TITLEBAR", small, 8, "d"), small);
  EXPECT_STREQ(small, "ABCDEFG");
  GetConfigString("APPNAME", small, 8, "d");
  EXPECT_STREQ(small, "ＡＢＣ");  // 6 bytes: no half character at the cut
  GetConfigString("MISSING", small, 8, "default-long");
  EXPECT_STREQ(small, "default");
  char one[1] = {'q'};
  GetConfigString("TITLEBAR", one, 1, "");
  EXPECT_EQ(one[0], 0);
}

}  // namespace
