// Cached configuration getters: defaults of the engine and of the installer, the
// markers that decide when a key is read, computed defaults, the screen rules and
// the file reader over the data file system (inside an archive).
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/config/config.h"
#include "core/config/config_keys.h"
#include "core/datafs/datafile.h"
#include "core/platform/file_io.h"
#include "core/platform/program_variant.h"
#include "core/util/crc.h"
#include "tests/support/test_files.h"

namespace {

TEST(ConfigRules, RulesOnNumbers) {
  struct Aspect { int w, h, cls; };
  // The cases sit on both sides of the limits. With w * 100 / h, 1359x1000 gives 135 and class 0,
  // 1360 gives 136 and class 1, 1749 gives 174 and still class 1, and 1750 gives 175 and class 2.
  // A height of 0 yields class 0.
  for (Aspect a : {Aspect{1920, 1080, 2}, {1280, 800, 1}, {1280, 1024, 0}, {1024, 768, 0}, {1366, 768, 2},
                   {1749, 1000, 1}, {1750, 1000, 2}, {1359, 1000, 0}, {1360, 1000, 1}, {800, 0, 0}})
    EXPECT_EQ(AspectClassFor(a.w, a.h), a.cls) << a.w << "x" << a.h;
  EXPECT_EQ(DefaultIsWideFor(640, 480), 1);
  // Integer division decides here: 1359 * 100 / 1000 is cut to 135, which still counts as not
  // above the limit, while 1360 gives 136 and turns the result to 0.
  EXPECT_EQ(DefaultIsWideFor(1359, 1000), 1);
  EXPECT_EQ(DefaultIsWideFor(1360, 1000), 0);
  EXPECT_EQ(DefaultIsWideFor(800, 0), 1);  // no aspect: no division
  struct Scale { int client, reg, seen, mode; };
  // A client width of 1024 gives 0 even though reg is 2. At 1280 with reg 0, the seen width
  // decides: 1920 gives 0, 1100 gives 1 and 1000 gives 2. A reg of 2, 3 or -1 comes back unchanged
  // in the cases here, but 1 becomes 2 when only 1000 is seen.
  for (Scale s : {Scale{1024, 2, 800, 0}, {1280, 0, 1920, 0}, {1280, 0, 1100, 1}, {1280, 0, 1000, 2},
                  {1280, 2, 1920, 2}, {1280, 3, 1000, 3}, {1280, 1, 1000, 2}, {1280, -1, 1920, -1}})
    EXPECT_EQ(ScaleModeFor(s.client, s.reg, s.seen), s.mode) << s.client << " " << s.reg << " " << s.seen;
}

// Two layers of process-wide state are involved: the parsed entries and the values the getters
// cached from them. Both are cleared before and after each test, since clearing only the entries
// would leave old cached values in force.
class ConfigKeys : public testing::Test {
 protected:
  void SetUp() override {
    FreeConfig();
    ResetConfigKeyCache();
  }
  void TearDown() override {
    FreeConfig();
    ResetConfigKeyCache();
  }
  // Replaces the whole configuration. The old entries go first because parsing appends and the
  // first occurrence of a key wins; the cache goes last so that the next getter reads the new
  // text.
  void Use(const char *text) {
    FreeConfig();
    ParseConfigText(text, strlen(text));
    ResetConfigKeyCache();
  }
};


TEST_F(ConfigKeys, DefaultsOfEveryKeyAndOfTheInstaller) {
  EXPECT_EQ(GetClientWidth(), 640);
  EXPECT_EQ(GetClientHeight(), 480);
  EXPECT_STREQ(GetTitleBarText(), "ＤＯＲＶＡＫ　スクリプトエンジン");
  EXPECT_STREQ(GetRegGlobalKey(), "DORVAK_SYSTEM");
  EXPECT_STREQ(GetRegLocalKey(), "DORVAK_RUNTIME");
  EXPECT_STREQ(ConfigKeyText(CFG_INSTTO), "DorvakGames");
  EXPECT_EQ(IsDetectWideMonitor(), 1);
  // Computed from the default client size: 640 * 100 / 480 is 133, not above 135.
  EXPECT_EQ(GetDefaultIsWide(), 1);
  EXPECT_EQ(ConfigKeyInt(CFG_MOVIEMETHOD), 1);
  EXPECT_EQ(GetIndentOffset(), 0);
  EXPECT_EQ(ConfigKeyInt(CFG_MAX_FPS), 1000);
  EXPECT_EQ(ConfigKeyInt(CFG_QUICKLOAD_FAILSAFE), 2);
  EXPECT_EQ(GetDefaultMusicVolume(), 650);
  EXPECT_EQ(GetDefaultVoiceVolume(), 1000);
  EXPECT_EQ(GetDefaultTalkMale(), 1);
  EXPECT_EQ(GetAltGenderLabel(), nullptr);
  EXPECT_STREQ(ConfigKeyText(CFG_HELP_FILE), "none");
  EXPECT_STREQ(ConfigKeyText(CFG_INSTREADMEFL), "none");
  EXPECT_STREQ(ConfigKeyText(CFG_CAPTURE_NAME), "Capture_");
  EXPECT_STREQ(ConfigKeyText(CFG_GYOUMATUKINSOKU), "「『（【‘“〔［｛〈《");
  EXPECT_EQ(strncmp(ConfigKeyText(CFG_VERSION), "Build ", 6), 0);
  SetProgramKind(PROGRAM_INSTALLER);
  // Drops what the getters cached as engine, so the installer's own defaults can show.
  ResetConfigKeyCache();
  EXPECT_STREQ(GetTitleBarText(), "ＤＯＲＶＡＫ アプリケーション");
  EXPECT_STREQ(GetRegGlobalKey(), "DORVAK_GLOBAL");
  EXPECT_STREQ(GetRegLocalKey(), "DEFAULT");
  EXPECT_STREQ(ConfigKeyText(CFG_INSTFOL), "");
  EXPECT_STREQ(ConfigKeyText(CFG_INSTTO), "DORVAK_APP");
  EXPECT_EQ(ConfigKeyInt(CFG_TOTAL_DISKS), 1);
  EXPECT_STREQ(ConfigKeyText(CFG_EXENAME), "dorvak.exe");
  // The fixture doesn't restore the program kind, so it is put back here for the tests that
  // follow.
  SetProgramKind(PROGRAM_ENGINE);
}

TEST_F(ConfigKeys, ValuesAreCachedUntilTheirMarker) {
  Use("CLIENT_WIDTH 1024\nCLIENT_HEIGHT 600\nINDENTOFFSET -999\nMAX_FPS 30\nALTGENDER 男性\nHELP_FILE a.chm\n");
  EXPECT_EQ(GetClientWidth(), 1024);
  EXPECT_EQ(GetDefaultIsWide(), 0);  // 1024 * 100 / 600 = 170 > 135
  EXPECT_EQ(ConfigKeyInt(CFG_MAX_FPS), 30);
  EXPECT_STREQ(GetAltGenderLabel(), "男性");
  // INSTREADMEFL isn't in the text; its default is taken from HELP_FILE.
  EXPECT_STREQ(ConfigKeyText(CFG_INSTREADMEFL), "a.chm");
  // Done by hand and not through Use, which would also reset the cache this part is testing.
  FreeConfig();
  const char *later = "CLIENT_WIDTH 2000\nINDENTOFFSET 5\nMAX_FPS 60\n";
  ParseConfigText(later, strlen(later));
  EXPECT_EQ(GetClientWidth(), 1024);           // cached
  EXPECT_EQ(ConfigKeyInt(CFG_MAX_FPS), 30);     // cached
  EXPECT_EQ(GetIndentOffset(), 5);              // the marker value itself was read, so it is read again
  EXPECT_STREQ(ConfigKeyText(CFG_URL), "");     // empty text: asked again every time
  ResetConfigKeyCache();
  EXPECT_EQ(GetClientWidth(), 2000);
  // An explicit DEFAULTISWIDE wins over the computed value, which for height 0 would be 1, as the
  // next text shows.
  Use("DEFAULTISWIDE 0\nCLIENT_HEIGHT 0\n");
  EXPECT_EQ(GetDefaultIsWide(), 0);
  Use("CLIENT_HEIGHT 0\n");
  EXPECT_EQ(GetDefaultIsWide(), 1);
}

// A version-2 archive: header, index sorted by key, then the members' bytes.
std::string MakeArchiveV2(const std::vector<std::pair<std::string, std::string>> &members) {
  struct Entry { uint32_t key, offset, size; };
  std::vector<Entry> index;
  // Offsets count from the start of the archive: 16 signature bytes and three 4-byte words make
  // 28, and each index entry takes 12. With two members the first one's bytes start at 52.
  uint32_t offset = 28 + 12 * static_cast<uint32_t>(members.size());
  std::string data;
  for (auto &m : members) {
    index.push_back({Crc32String(m.first.c_str()), offset, static_cast<uint32_t>(m.second.size())});
    offset += static_cast<uint32_t>(m.second.size());
    data += m.second;
  }
  // Only the index is reordered. The offsets are already fixed and the data keeps the order given
  // by the caller, so the second member stays directly behind the first whatever their keys are.
  std::sort(index.begin(), index.end(), [](const Entry &a, const Entry &b) { return a.key < b.key; });
  // The text has 15 characters; the explicit length of 16 also stores its terminating zero.
  std::string out("DorvakArcV2.000", 16);
  auto u32 = [&out](uint32_t v) { out.append(reinterpret_cast<const char *>(&v), 4); };
  u32(static_cast<uint32_t>(members.size()));
  u32(0);
  u32(0);
  for (const Entry &e : index) { u32(e.key); u32(e.offset); u32(e.size); }
  return out + data;
}

TEST_F(ConfigKeys, FileInAnArchiveIsReadOnlyToItsMembersEnd) {
  // The configuration member has no "[EOF]"; the member behind it looks like more keys.
  ASSERT_TRUE(WriteWholeFile("update.arc", MakeArchiveV2({{"dorvak.env", "CLIENT_WIDTH 800\r\nAPPNAME ゲーム|名\r\n"},
                                                           {"zz.txt", "CLIENT_HEIGHT 600\nTITLEBAR wrong\n"}})));
  ASSERT_EQ(OpenArchiveGroup("update", 0), 1);
  EXPECT_EQ(LoadConfigFile("dorvak.env"), 0);
  EXPECT_EQ(GetConfigInt("CLIENT_WIDTH", 0), 800);
  EXPECT_STREQ(FindConfigValue("APPNAME"), "ゲーム 名");
  EXPECT_EQ(FindConfigValue("CLIENT_HEIGHT"), nullptr);
  EXPECT_EQ(FindConfigValue("TITLEBAR"), nullptr);
}

TEST_F(ConfigKeys, FileIsReadToTheEndOfTheFileThatOpened) {
  // The setup program finds bin\MultiInst.env as a plain file; a group member of the
  // same bare name must not decide how much of it is read.
  SetProgramKind(PROGRAM_INSTALLER);
  // Needed for the installer to open a plain file outside the groups.
  SetLooseFilesAllowed(1);
  MakeFolderAt("bin");
  // This member is 4 bytes long and the plain file 12. If the member's size limited the reading,
  // only "A 1" would be parsed, and B and C would come back as 0.
  ASSERT_TRUE(WriteWholeFile("cfgsize.arc", MakeArchiveV2({{"multiinst.env", "A 1\n"}})));
  ASSERT_TRUE(WriteWholeFile("bin\\MultiInst.env", "A 1\nB 2\nC 3\n"));
  ASSERT_EQ(OpenArchiveGroup("cfgsize", 0), 1);
  EXPECT_EQ(LoadConfigFile("bin\\MultiInst.env"), 0);
  // The entries are already parsed, so both switches can be put back before the values are looked
  // up.
  SetLooseFilesAllowed(0);
  SetProgramKind(PROGRAM_ENGINE);
  EXPECT_EQ(GetConfigInt("B", 0), 2);
  EXPECT_EQ(GetConfigInt("C", 0), 3);
}

}  // namespace
