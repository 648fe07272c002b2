// User-data paths by value with the length limit, folder creation level by level
// without a change of the current folder, and the fast-read file's line cleaning.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "core/platform/file_io.h"
#include "shell/startup_fastread.h"
#include "shell/user_paths.h"
#include "tests/support/test_files.h"

namespace {

// Resolves "." to a full path; a nonzero result from FullPathOf gives an empty string. The folder
// tests take this value before the walks and compare it afterwards.
std::string CurrentFolder() {
  char out[1024];
  return FullPathOf(".", out, sizeof out) == 0 ? std::string(out) : std::string();
}

TEST(UserPaths, JoinedByValueAndRefusedWhenTooLong) {
  // With the three characters of "C:\" in front, six more characters make 3 + 250 + 6 = 259, the
  // longest path accepted here, and a seventh makes 260, which is refused.
  const std::string long250(250, 'a');
  // An empty expected text stands for a refused path.
  struct Case {
    const char *folder;
    std::string name;
    std::string expected;
  } cases[] = {
      {"", "savedata\\dorvak_system.dss", "savedata\\dorvak_system.dss"},
      {"C:\\game", "savedata\\x.sav", "C:\\game\\savedata\\x.sav"},
      {"C:\\", "savedata", "C:\\savedata"},
      {"D:\\game\\", "debugout.log", "D:\\game\\debugout.log"},
      // The last byte of "ソ" is 0x5C: a trail byte, not a folder end.
      {"C:\\ソ", "savedata", "C:\\ソ\\savedata"},
      {"C:\\", long250 + "123456", "C:\\" + long250 + "123456"},  // 259 bytes
      {"C:\\", long250 + "1234567", ""},                           // 260 bytes
      {"", std::string(260, 'b'), ""},
  };
  for (const Case &c : cases) {
    SetUserDataFolder(c.folder);
    EXPECT_EQ(std::string(MakeUserPath(c.name.c_str()).text), c.expected) << c.folder << " + " << c.name;
    // Eight bytes hold seven characters and the terminator. The shortest path in the table,
    // "C:\savedata", has 11 characters, so MakeUserPathInto must answer -1 for every row.
    char small[8];
    EXPECT_EQ(MakeUserPathInto(c.name.c_str(), small, sizeof small), !c.expected.empty() && c.expected.size() < sizeof small ? 0 : -1);
  }
  SetUserDataFolder("C:\\game");
  // Both results are taken before either is checked: with one shared buffer behind them, a would
  // already read as b.txt.
  const UserPath a = MakeUserPath("a.txt"), b = MakeUserPath("b.txt");
  EXPECT_STREQ(a.text, "C:\\game\\a.txt");  // two paths held at once stay apart
  EXPECT_STREQ(b.text, "C:\\game\\b.txt");
  // The folder outlives the test, so it is set back to empty, with which names come out unchanged.
  SetUserDataFolder("");
}

TEST(UserPaths, FoldersMadeLevelByLevel) {
  // A plain file where a folder level would have to be: a walk must fail both at it and below it.
  ASSERT_TRUE(WriteWholeFile("blocker", "x"));
  MakeFolder("present\\inner");
  const std::string before = CurrentFolder();
  struct Case {
    std::string path;
    int result;
    const char *folderAfter;  // a folder that exists afterwards, or null
  } cases[] = {
      {"made\\one\\two", 0, "made\\one\\two"},
      {"present\\inner\\new", 0, "present\\inner\\new"},
      {"present\\inner", 0, "present\\inner"},
      {"trailing\\", 0, "trailing"},
      {"double\\\\level", 0, "double\\level"},
      {"ソフト\\データ", 0, "ソフト\\データ"},
      {"blocker\\below", 1, nullptr},
      {"blocker", 1, nullptr},
      {"", 1, nullptr},
      {std::string(250, 'c') + "\\" + std::string(9, 'd'), 1, nullptr},  // 260 bytes
  };
  // Both functions run over the same table. The second one meets the folders that the first has
  // made, so levels that already exist must count as success.
  int (*const walks[])(const char *) = {MakeDirectoryPath, CreateDirectoryPath};
  for (int (*walk)(const char *) : walks) {
    for (const Case &c : cases) {
      EXPECT_EQ(walk(c.path.c_str()), c.result) << c.path;
      if (c.folderAfter) {
        EXPECT_TRUE(IsFolder(c.folderAfter)) << c.path;
      }
    }
  }
  EXPECT_FALSE(IsFolder("blocker\\below"));
  EXPECT_EQ(CurrentFolder(), before);
#ifndef DORVAK_NATIVE
  // Absolute paths from a drive root, and the root itself.
  const std::string deep = before + "\\absolute\\level\\";
  // The trailing backslash must not ask for a further, nameless level.
  EXPECT_EQ(MakeDirectoryPath(deep.c_str()), 0);
  EXPECT_TRUE(IsFolder((before + "\\absolute\\level").c_str()));
  // The first three characters are the root, such as "C:\", and the first two in the check below
  // are the bare drive, "C:". Neither can be created, yet both must report success.
  EXPECT_EQ(MakeDirectoryPath(before.substr(0, 3).c_str()), 0);
  EXPECT_EQ(CreateDirectoryPath(before.substr(0, 2).c_str()), 0);
  EXPECT_EQ(CurrentFolder(), before);
#endif
}

TEST(FastRead, LinesCleanedAndCounted) {
  struct Case {
    const char *line, *clean;
  } cases[] = {
      {"  D:\\fast\\game  \r\n", "D:\\fast\\game"},
      {"\tC:\\x ; the fast-read folder\n", "C:\\x"},
      {"notepad %fn% // the editor\n", "notepad %fn%"},
      {"a;b//c\n", "a"},
      {"// only a comment\n", ""},
      {" \t \n", ""},
      {"ソフト\\表\n", "ソフト\\表"},
  };
  for (const Case &c : cases) {
    // CleanFastReadLine edits the text in place, so each literal is copied to a writable buffer
    // first. It returns the length of what is left.
    char line[FAST_READ_LINE_BYTES];
    strcpy(line, c.line);
    EXPECT_EQ(CleanFastReadLine(line), strlen(c.clean)) << c.line;
    EXPECT_STREQ(line, c.clean);
  }

  char out[FAST_READ_LINE_BYTES];
  // Either file left by an earlier run would answer the read that must fail.
  FileRemove("fastread.inf");
  FileRemove("fastread.txt");
  EXPECT_EQ(ReadFastReadLine(0, out, sizeof out), -1);
  ASSERT_TRUE(WriteWholeFile("fastread.txt", "; folder first\n\nE:\\fast\n  ;\nskipped line\nnotepad.exe \"%fn%\"\n"));
  EXPECT_EQ(ReadFastReadLine(FAST_READ_FOLDER_LINE, out, sizeof out), 0);
  EXPECT_STREQ(out, "E:\\fast");
  EXPECT_EQ(ReadFastReadLine(FAST_READ_EDITOR_LINE, out, sizeof out), 0);
  EXPECT_STREQ(out, "notepad.exe \"%fn%\"");
  EXPECT_EQ(ReadFastReadLine(3, out, sizeof out), -1);
  // The buffer still held the editor's line, so a failed read has to empty it.
  EXPECT_STREQ(out, "");
  ASSERT_TRUE(WriteWholeFile("fastread.inf", "F:\\first\n"));  // ".inf" is read before ".txt"
  EXPECT_EQ(ReadFastReadLine(0, out, sizeof out), 0);
  EXPECT_STREQ(out, "F:\\first");
  FileRemove("fastread.inf");
  FileRemove("fastread.txt");
}

}  // namespace
