// The installer's path routines: typed folders normalised and judged, bounded joins,
// double-byte trail bytes that look like backslashes, and the install list's order.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "install/install_path.h"
#include "install/install_sequence.h"

namespace {

// Each row feeds one typed folder through NormaliseInstallPath with 'C' as the fallback drive, so
// "\games" and "games" both come out as "C:\games".
TEST(InstallPaths, TypedFoldersAreNormalisedOrRefused) {
  struct Case {
    const char *typed;
    // Nonzero asks for DORVAK_APP to be appended, unless the typed path already ends in that
    // folder.
    int makeFolder;
    InstallPathResult result;
    // nullptr marks a refused folder, whose output buffer must stay untouched.
    const char *path;
  };
  const std::string longName(300, 'a');
  // 3 + 250 = 253 characters as typed; the appended "\DORVAK_APP" adds 11, giving 264, so the
  // length has to be judged after appending.
  const std::string nearLimit = "D:\\" + std::string(250, 'b');
  const Case cases[] = {
      {"D:games/app", 0, INSTALL_PATH_OK, "D:\\games\\app"},
      {"D:\\games\\", 0, INSTALL_PATH_OK, "D:\\games"},
      {"D:\\games", 1, INSTALL_PATH_OK, "D:\\games\\DORVAK_APP"},
      {"D:\\games\\DORVAK_APP\\", 1, INSTALL_PATH_OK, "D:\\games\\DORVAK_APP"},
      {"\\games", 0, INSTALL_PATH_OK, "C:\\games"},
      {"games", 0, INSTALL_PATH_OK, "C:\\games"},
      {"D:\\", 0, INSTALL_PATH_ROOT, nullptr},
      {"D:", 0, INSTALL_PATH_ROOT, nullptr},
      {"", 0, INSTALL_PATH_ROOT, nullptr},
      {"\\\\server\\share", 0, INSTALL_PATH_NETWORK, nullptr},
      {"D://games", 0, INSTALL_PATH_NETWORK, nullptr},
      // "ソ" is 0x83 0x5C: its trail byte is no backslash, neither doubled nor trailing.
      {"D:\\ソ\\x", 0, INSTALL_PATH_OK, "D:\\ソ\\x"},
      {"D:\\ソ", 0, INSTALL_PATH_OK, "D:\\ソ"},
      {longName.c_str(), 0, INSTALL_PATH_TOO_LONG, nullptr},
      {nearLimit.c_str(), 1, INSTALL_PATH_TOO_LONG, nullptr},
  };
  for (const Case &k : cases) {
    // The preset text shows whether a refusal wrote anything to the buffer.
    char out[INSTALL_PATH_BYTES] = "unchanged";
    EXPECT_EQ(NormaliseInstallPath(k.typed, 'C', k.makeFolder, "DORVAK_APP", out), k.result) << k.typed;
    if (k.path) EXPECT_STREQ(out, k.path) << k.typed;
    else EXPECT_STREQ(out, "unchanged") << k.typed;
  }
}

TEST(InstallPaths, JoinsAndPrefixesStayBounded) {
  char out[16];
  EXPECT_EQ(JoinPath(out, sizeof out, "C:\\a", "b.txt"), 0);
  EXPECT_STREQ(out, "C:\\a\\b.txt");
  EXPECT_EQ(JoinPath(out, sizeof out, "C:\\", "b"), 0);
  EXPECT_STREQ(out, "C:\\b");
  // 9 + 1 + 11 characters and the terminator need 22 bytes, but out has 16: the join fails and
  // leaves an empty string, not a cut-off path.
  EXPECT_EQ(JoinPath(out, sizeof out, "C:\\folder", "toolong.txt"), -1);
  EXPECT_STREQ(out, "");
  // The last byte equals a backslash but belongs to the character, so stripping must keep it and
  // adding must still append a real one.
  char path[INSTALL_PATH_BYTES] = "C:\\ソ";
  StripTrailingBackslash(path);
  EXPECT_STREQ(path, "C:\\ソ");
  EXPECT_EQ(AddTrailingBackslash(path, sizeof path), 0);
  EXPECT_STREQ(path, "C:\\ソ\\");
  StripTrailingBackslash(path);
  EXPECT_STREQ(path, "C:\\ソ");

  char prefix[INSTALL_PATH_BYTES];
  // The count is in parts, the drive being the first. This path has four, so asking for 4 yields
  // the whole path and returns 1.
  EXPECT_EQ(GetPathPrefix("C:\\ソ\\b\\c", prefix, 1), 0);
  EXPECT_STREQ(prefix, "C:");
  EXPECT_EQ(GetPathPrefix("C:\\ソ\\b\\c", prefix, 2), 0);
  EXPECT_STREQ(prefix, "C:\\ソ");
  EXPECT_EQ(GetPathPrefix("C:\\ソ\\b\\c", prefix, 4), 1);
  EXPECT_STREQ(prefix, "C:\\ソ\\b\\c");
  EXPECT_EQ(GetParentFolder("movie\\a.mpg", prefix, sizeof prefix), 0);
  EXPECT_STREQ(prefix, "movie");
  // A bytewise search would find a separator inside this character; there is none, hence no
  // parent.
  EXPECT_EQ(GetParentFolder("ソ", prefix, sizeof prefix), -1);
  EXPECT_EQ(HasPathSeparator("ＭＳ ゴシック"), 0);
  EXPECT_EQ(HasPathSeparator("..\\x"), 1);
}

TEST(InstallPaths, ListRunsFromTheNotesThroughEveryFamilyToTheMasks) {
  char entry[64];
  std::string all;
  int count = 0;
  for (; GetInstallListEntry(count, entry) == 0; ++count) all += std::string(entry) + ",";
  // Three single names, seven families of 13 (numbers 12 down to 1, then the unnumbered name) and
  // 11 masks make 105.
  EXPECT_EQ(count, 3 + 7 * 13 + 11);
  EXPECT_EQ(all.find("homepage.url,readme.txt,update.txt,update12.arc,update11.arc,"), 0u);
  EXPECT_NE(all.find("update1.arc,update.arc,fastdata12.arc,"), std::string::npos);
  EXPECT_NE(all.find("voice1.arc,voice.arc,|movie\\*.mpg,"), std::string::npos);
  // The last two entries with their commas are 14 characters long.
  EXPECT_EQ(all.substr(all.size() - 14), "|*.hlp,|*.gid,");
  EXPECT_EQ(GetInstallListEntry(count, entry), -1);
}

}  // namespace
