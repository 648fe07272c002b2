// Key texts and scan rules of the data file system, with the Shift_JIS characters whose
// trail bytes look like "\\", "[", "]", "." or capital letters.
#include <gtest/gtest.h>

#include <string>

#include "core/datafs/arc_names.h"

namespace {

std::string LooseKey(const char *below, const char *file, int brackets = 1, size_t size = ARC_KEY_TEXT) {
  char out[ARC_KEY_TEXT];
  LooseKeyText(below, file, brackets, out, size);
  return out;
}

TEST(ArcNames, LooseKeyTexts) {
  struct Case {
    const char *below, *file, *key;
  };
  const Case cases[] = {
      {"", "A.PNG", "a.png"},
      {"\\[bg]", "Forest.png", "bgforest.png"},
      {"\\chara", "a.png", "a.png"},
      {"\\[EV]\\x\\[Sub]", "x.png", "evsubx.png"},
      {"\\[背景]", "表ソア.PNG", "背景表ソア.png"},  // ア (83 41) keeps its trail byte
      {"\\ーゾ[tag]", "t.png", "tagt.png"},         // ー 81 5B and ゾ 83 5D are no brackets
      {"\\[ゾ]", "t.png", "ゾt.png"},
      {"\\[open", "t.png", "t.png"},                // no closing bracket: no text
      {"\\[a]b]", "t.png", "at.png"},
  };
  for (const Case &c : cases) EXPECT_EQ(LooseKey(c.below, c.file), c.key) << c.below << " " << c.file;
  EXPECT_EQ(LooseKey("\\[bg]", "F.png", 0), "f.png");  // the setup program's index
  EXPECT_EQ(LooseKey("\\[bg]", "x.png", 1, 5), "bgx.");
  EXPECT_EQ(LooseKey("", "aア", 1, 3), "a");  // cut at a character boundary
}

TEST(ArcNames, ScanSkipRules) {
  struct Case {
    const char *name;
    int skipped;
  };
  const Case folders[] = {
      {".", 1}, {"..", 1}, {"x.", 1}, {"debuginfo", 1}, {"DebugInfo", 1}, {"MDB", 1}, {"mdbx", 0},
      {"old_BackUp2", 1}, {"backu", 0}, {"ッackup", 0},  // ッ is 83 62: its trail byte is no "b"
      {"chara", 0}, {"[bg]", 0}, {"ソ", 0},
  };
  for (const Case &c : folders) EXPECT_EQ(LooseSkipFolder(c.name), c.skipped) << c.name;
  const Case files[] = {
      {"a.lnk", 1}, {"a.EXE", 1}, {"a.com", 1}, {"a.dll", 1}, {"a.log", 1}, {"a.sue", 1},
      {"a.vix", 1}, {"a.mdb", 1}, {"a.dvh", 1}, {"a.Db", 1},  {"a.bat", 1}, {"a.exe.png", 0},
      {"noext", 0}, {"a.dvs", 0}, {"a.txt", 0}, {"a.exex", 0}, {"exe", 0},
  };
  for (const Case &c : files) {
    EXPECT_EQ(LooseSkipFile(c.name, 0), c.skipped) << c.name;
    int extra = c.skipped || std::string(c.name) == "a.dvs" || std::string(c.name) == "a.txt";
    EXPECT_EQ(LooseSkipFile(c.name, 1), extra) << c.name;
  }
}

TEST(ArcNames, RequestedNames) {
  char out[ARC_KEY_TEXT];
  DataKeyText("bgm\\ソ表.PNG", out, sizeof out);
  EXPECT_STREQ(out, "ソ表.png");
  DataKeyText("ソ表.OGG", out, sizeof out);  // 5C trail bytes do not start a file-name part
  EXPECT_STREQ(out, "ソ表.ogg");
  const struct {
    const char *name;
    int sound;
  } sounds[] = {{"a.OGG", 1}, {"a.wav", 1}, {"bgm\\a.Wav", 1}, {"a.ogg.png", 0}, {"ogg", 0}, {"a.oggx", 0}};
  for (const auto &c : sounds) EXPECT_EQ(IsSoundName(c.name), c.sound) << c.name;
  const struct {
    const char *path, *group;
  } groups[] = {{"c:\\x\\voice2.arc", "voice2"}, {"a.b.arc", "a.b"}, {"data", "data"}, {"dir.d\\name", "name"},
                {"ソ表\\表ソ.arc", "表ソ"}};
  for (const auto &c : groups) {
    GroupNameFromPath(c.path, out, sizeof out);
    EXPECT_STREQ(out, c.group) << c.path;
  }
  EXPECT_EQ(EndsWithBackslash("ソ"), 0);
  EXPECT_EQ(EndsWithBackslash("ソ\\"), 1);
  EXPECT_EQ(EndsWithBackslash(""), 0);
  char path[8];
  EXPECT_EQ(JoinPath(path, sizeof path, "ab\\", "cd", ".e"), 1);
  EXPECT_STREQ(path, "ab\\cd.e");
  EXPECT_EQ(JoinPath(path, sizeof path, "ab\\", "cd", ".ef"), 0);  // never a cut path
  EXPECT_STREQ(path, "");
}

}  // namespace
