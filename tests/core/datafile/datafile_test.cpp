// The data file system in one process: archives of the three versions, loose folder
// groups and their scan rules, the search order with and without a data folder,
// re-mounting in place, duplicate keys, the setup program's index and the lock.
// Groups stay mounted for the whole process, so each test uses names of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "tests/support/box_script.h"
#include "core/platform/box_seam.h"
#include "core/datafs/datafile.h"
#include "core/platform/file_io.h"
#include "core/platform/program_variant.h"
#include "tests/support/test_files.h"

namespace {

const char *kNone = "<none>";

// Everything the stream of the name gives, read on until it ends.
std::string ReadData(const char *name) {
  DataStream *f = OpenDataStream(name);
  if (!f) return kNone;
  std::string s;
  char buffer[7];
  for (size_t got; (got = DataStreamRead(f, buffer, sizeof buffer)) > 0;) s.append(buffer, got);
  EXPECT_EQ(int64_t(s.size()), DataStreamSize(f));
  DataStreamClose(f);
  return s;
}

std::string Resolved(const char *name) {
  char out[260] = "junk";
  char *r = ResolveDataFile(name, out);
  EXPECT_TRUE(r == nullptr || r == out);
  return out;
}

uint64_t WriteTimeOf(const char *path) {
  uint64_t time = 0;
  FileWriteTime(path, &time);
  return time;
}

std::string FullPath(const char *relative) {
  char full[260] = "";
  FullPathOf(relative, full, sizeof full);
  return full;
}

bool CopyWholeFile(const char *from, const char *to) { return WriteWholeFile(to, ReadWholeFile(from)); }

struct DataFs : ::testing::Test {
  void SetUp() override {
    SetDataFolder("");
    BoxScriptClear();
    BoxScriptSetAnswers("");
  }
  void TearDown() override { SetDataFolder(""); }
};

TEST_F(DataFs, ArchivesOfAllThreeVersions) {
  EXPECT_EQ(OpenArchiveGroup("arcv1", 0), GROUP_ARCHIVE);
  EXPECT_EQ(OpenArchiveGroup("ARCV2", 0), GROUP_ARCHIVE);
  EXPECT_EQ(OpenArchiveGroup("arcv3", 0), GROUP_ARCHIVE_V3);
  struct Case {
    const char *name, *content, *archive;
  };
  const Case cases[] = {
      {"c_common.dat", "v1", "arcv1.arc"},  // the first group holding a name wins
      {"C_V1.DAT", "one", "arcv1.arc"},
      {"c_empty.dat", "", "arcv1.arc"},     // V1 size from the next offset: 0
      {"ソース表ア.png", "sjis-v1", "arcv1.arc"},
      {"c_v2.dat", "two", "ARCV2.arc"},
      {"ゾポー.dat", "sjis-v2", "ARCV2.arc"},
      {"c_V3.dat", "three", "arcv3.arc"},
      {"表セ.PNG", "sjis-v3", "arcv3.arc"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadData(c.name), c.content);
    EXPECT_EQ(GetDataFileSize(c.name), int32_t(strlen(c.content)));
    EXPECT_EQ(DataFileExists(c.name), 1);
    EXPECT_EQ(HasDataFile(c.name), 1);
    EXPECT_EQ(Resolved(c.name), c.archive);
    EXPECT_EQ(GetLooseFileTime(c.name), 0u);  // archives have no loose time
  }
  // Trail bytes are part of the key as they are: ア (83 41) is not a.
  EXPECT_EQ(ReadData("ソース表\x83\x61.png"), kNone);
  EXPECT_EQ(ReadData("c_none.dat"), kNone);
  EXPECT_EQ(Resolved("c_none.dat"), "");
  EXPECT_EQ(GetDataFileSize("c_none.dat"), 0);
  EXPECT_EQ(DataFileExists("c_none.dat"), 0);
  // A plain stream positioned at the member: reading on goes into the next member.
  FILE *f = OpenDataFile("c_common.dat", "rb");
  ASSERT_NE(f, nullptr);
  char two[2];
  ASSERT_EQ(fread(two, 1, 2, f), 2u);
  EXPECT_EQ(std::string(two, 2), "v1");
  fclose(f);
}

TEST_F(DataFs, StreamsStayInsideTheirMember) {
  ASSERT_EQ(OpenArchiveGroup("arcv1", 0), GROUP_ARCHIVE);
  DataStream *s = OpenDataStream("c_common.dat");
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s->place.path, "arcv1.arc");
  EXPECT_GT(s->place.base, 28);
  EXPECT_EQ(DataStreamSize(s), 2);
  char buffer[16];
  EXPECT_EQ(DataStreamRead(s, buffer, sizeof buffer), 2u);  // not into c_v1.dat
  EXPECT_EQ(std::string(buffer, 2), "v1");
  EXPECT_EQ(DataStreamRead(s, buffer, sizeof buffer), 0u);
  EXPECT_EQ(DataStreamSeek(s, 3), -1);  // outside the member
  EXPECT_EQ(DataStreamTell(s), 2);
  EXPECT_EQ(DataStreamSeek(s, 1), 0);
  EXPECT_EQ(DataStreamRead(s, buffer, sizeof buffer), 1u);
  EXPECT_EQ(buffer[0], '1');
  // The place opens again as the same window, and a window past the file's end is cut.
  DataStream *again = ReopenDataPlace(&s->place);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(DataStreamSize(again), 2);
  EXPECT_EQ(DataStreamRead(again, buffer, sizeof buffer), 2u);
  int64_t length = s->place.base + 100000;
  DataStream *cut = OpenDataStreamAt("arcv1.arc", s->place.base, length);
  ASSERT_NE(cut, nullptr);
  EXPECT_LT(DataStreamSize(cut), length);
  DataStreamClose(cut);
  DataStreamClose(again);
  DataStreamClose(s);
  EXPECT_EQ(OpenDataStreamAt("no_such.arc", 0, -1), nullptr);
  DataStreamClose(nullptr);
}

TEST_F(DataFs, DataFolderFirstButSoundsFromGroupsFirst) {
  ASSERT_EQ(OpenArchiveGroup("orderarc", 0), GROUP_ARCHIVE);  // relative to the current folder
  EXPECT_EQ(ReadData("o_plain.png"), "arc");
  SetDataFolder("order");
  EXPECT_STREQ(GetDataFolder(), "order\\");
  EXPECT_EQ(ReadData("o_plain.png"), "folder");
  EXPECT_EQ(Resolved("o_plain.png"), "order\\o_plain.png");
  EXPECT_EQ(ReadData("o_snd.ogg"), "arc");
  EXPECT_EQ(ReadData("o_wav.WAV"), "arc");
  // A name with a folder part is found only as a file of the data folder, never in
  // the groups, and a sound name with a folder part not at all; size queries look the
  // file-name part up in the groups too. order\\bgm\\o_sub.ogg holds 17 bytes, the
  // archive's o_sub.ogg 7: a reader gets the bytes of what it opened, or nothing.
  struct Case {
    const char *name, *content;
    int32_t size;
  };
  const Case withFolders[] = {
      {"sub\\o_deep.png", "folder-deep", 11},
      {"bgm\\o_sub.ogg", kNone, 7},
      {"bgm\\o_sub.wav", kNone, 1},
      {"sub\\o_only.png", kNone, 8},
  };
  for (const Case &c : withFolders) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadData(c.name), c.content);
    EXPECT_EQ(DataFileExists(c.name), c.content != kNone);
    FILE *f = OpenDataFile(c.name, "rb");
    EXPECT_EQ(f != nullptr, c.content != kNone);
    if (f) fclose(f);
    EXPECT_EQ(GetDataFileSize(c.name), c.size);
  }
  // Loose times come from the data folder only, never from archives.
  uint64_t t = WriteTimeOf("order\\o_plain.png");
  EXPECT_NE(t, 0u);
  EXPECT_EQ(GetLooseFileTime("o_plain.png"), t);
  EXPECT_EQ(GetLooseFileTime("o_snd.ogg"), WriteTimeOf("order\\o_snd.ogg"));
  EXPECT_EQ(GetLooseFileTime("o_only.png"), 0u);
  SetDataFolder("order\\");
  EXPECT_STREQ(GetDataFolder(), "order\\");
  SetDataFolder("ソ");  // 83 5C: the trail byte is no backslash
  EXPECT_STREQ(GetDataFolder(), "ソ\\");
}

TEST_F(DataFs, LooseFolderKeysAndSkipRules) {
  ASSERT_EQ(OpenArchiveGroup("loose", 0), GROUP_FOLDER);
  struct Case {
    const char *name, *content;
  };
  const Case found[] = {
      {"bgforest.png", "bgforest"}, {"l_a.png", "chara"},   {"evsubx.png", "evsub"},
      {"背景表ソ.png", "haikei"},   {"ポ.png", "soft"},     {"TAGT.png", "tag"},
      {"NOEXT", "noext"},
  };
  for (const Case &c : found) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadData(c.name), c.content);
    EXPECT_EQ(GetDataFileSize(c.name), int32_t(strlen(c.content)));
    EXPECT_NE(GetLooseFileTime(c.name), 0u);
  }
  const char *skipped[] = {"forest.png", "x.png",   "t.png",   "tool.exe", "run.log", "link.LNK", "lib.dll",
                           "thumbs.db",  "go.bat",  "s1.png",  "s2.png",   "s3.png",  ".s4.png"};
  for (const char *name : skipped) EXPECT_EQ(DataFileExists(name), 0) << name;
  // Entries name full paths; two readme.txt give no box, one of them is served.
  EXPECT_EQ(Resolved("l_a.png"), FullPath("loose\\chara\\l_a.png"));
  std::string readme = ReadData("readme.txt");
  EXPECT_TRUE(readme == "one" || readme == "two") << readme;
  // No box at all: the folder loop chara\loop -> .. was not followed.
  EXPECT_TRUE(BoxScriptLog().empty());
}

TEST_F(DataFs, BracketsAboveTheGroupFolderAreNotKeyed) {
  ASSERT_EQ(OpenArchiveGroup("[outer]\\inner", 0), GROUP_FOLDER);
  EXPECT_EQ(ReadData("f_in.png"), "inner");
  EXPECT_EQ(DataFileExists("outerf_in.png"), 0);
}

TEST_F(DataFs, FolderWithoutAcceptedFilesIsNoGroup) {
  EXPECT_EQ(OpenArchiveGroup("onlyskipped", 0), GROUP_MISSING);
  EXPECT_EQ(ResetArchiveGroup("onlyskipped"), nullptr);
  EXPECT_EQ(OpenArchiveGroup("no_such_group", 0), GROUP_MISSING);
  EXPECT_EQ(ReleaseArcFile("no_such_group.arc"), -1);
}

TEST_F(DataFs, RemountingKeepsThePlaceInTheSearchOrder) {
  ASSERT_EQ(OpenArchiveGroup("remA", 0), GROUP_FOLDER);
  ASSERT_EQ(OpenArchiveGroup("remB", 0), GROUP_ARCHIVE_V3);
  ASSERT_EQ(OpenArchiveGroup("remv2", 0), GROUP_ARCHIVE);
  EXPECT_EQ(ReadData("r1.png"), "A1");
  EXPECT_EQ(ReadData("r2.png"), "B2");
  EXPECT_EQ(ReadData("r3.png"), kNone);
  // A V1/V2 group with its index is not read again (the file is now damaged).
  ASSERT_TRUE(CopyWholeFile("remv2_next.arc", "remv2.arc"));
  EXPECT_EQ(OpenArchiveGroup("REMV2", 0), GROUP_ARCHIVE);
  EXPECT_EQ(ReadData("rv.png"), "v2");
  // Folder and V3 groups are read again, in place.
  ASSERT_TRUE(WriteWholeFile("remA\\r2.png", "A2"));
  ASSERT_TRUE(CopyWholeFile("remB_next.arc", "remB.arc"));
  EXPECT_EQ(OpenArchiveGroup("remA", 0), GROUP_FOLDER);
  EXPECT_EQ(OpenArchiveGroup("remb", 0), GROUP_ARCHIVE_V3);
  EXPECT_EQ(ReadData("r2.png"), "A2");
  EXPECT_EQ(ReadData("r3.png"), "B3");
  // Released, a group is passed over; registered again it is back at its old place.
  EXPECT_EQ(ReleaseArcFile("x:\\games\\remA.arc"), 0);
  EXPECT_EQ(ReadData("r1.png"), "B1");
  EXPECT_EQ(GetDataFileSize("r2.png"), 2);
  EXPECT_EQ(GetLooseFileTime("r1.png"), 0u);
  EXPECT_EQ(RegistArcFile("remA.arc"), GROUP_FOLDER);
  EXPECT_EQ(ReadData("r1.png"), "A1");
  EXPECT_EQ(ReleaseArcFile("remB"), 0);
  EXPECT_EQ(ReadData("r3.png"), kNone);
  EXPECT_EQ(RegistArcFile("data\\remB.arc"), GROUP_ARCHIVE_V3);
  EXPECT_EQ(ReadData("r3.png"), "B3");
}

TEST_F(DataFs, SizeQueriesPassOverStreamFolders) {
  ASSERT_EQ(OpenArchiveGroup("strm", 1), GROUP_FOLDER);
  ASSERT_EQ(OpenArchiveGroup("strmarc", 0), GROUP_ARCHIVE);
  EXPECT_EQ(ReadData("st.png"), "12345");
  EXPECT_EQ(GetDataFileSize("st.png"), 9);
  EXPECT_EQ(GetDataFileSize("st.ogg"), 3);
  // Released and registered again (with stream flag 0), it stays a stream group.
  EXPECT_EQ(ReleaseArcFile("strm"), 0);
  EXPECT_EQ(RegistArcFile("strm"), GROUP_FOLDER);
  EXPECT_EQ(GetDataFileSize("st.png"), 9);
}

TEST_F(DataFs, DuplicateKeysInAFolderAskAndKeepBoth) {
  ASSERT_EQ(OpenArchiveGroup("dup", 0), GROUP_FOLDER);
  std::string d = FullPath("dup");
  auto text = [](const std::string &name, const std::string &a, const std::string &b) {
    return "ファイル[ " + name + " ]が[ " + a + " ]と[ " + b + " ]に存在します";
  };
  const std::string expected[] = {
      text("same%s.png", d + "\\one", d + "\\two"), text("same%s.png", d + "\\two", d + "\\one"),
      text("ab.png", d + "\\[a]", d), text("b.png", d, d + "\\[a]"),
  };
  ASSERT_EQ(BoxScriptLog().size(), 2u);
  int sameSeen = 0, abSeen = 0;
  for (const BoxLogEntry &box : BoxScriptLog()) {
    EXPECT_EQ(box.kind, "retry");
    for (int i = 0; i < 4; ++i)
      if (box.text == expected[i]) (i < 2 ? sameSeen : abSeen)++;
  }
  EXPECT_EQ(sameSeen, 1);
  EXPECT_EQ(abSeen, 1);
  std::string same = ReadData("same%s.png"), ab = ReadData("ab.png");
  EXPECT_TRUE(same == "1" || same == "2") << same;
  EXPECT_TRUE(ab == "3" || ab == "4") << ab;
}

TEST_F(DataFs, SetupProgramIndexAndPlainFileFallback) {
  SetProgramKind(PROGRAM_INSTALLER);
  SetLooseFilesAllowed(1);
  EXPECT_EQ(OpenArchiveGroup("inst", 0), GROUP_FOLDER);
  EXPECT_EQ(ReadData("f2.png"), "f2");  // the folder's bracket text is not part of the key
  EXPECT_EQ(ReadData("bgf2.png"), kNone);
  EXPECT_EQ(ReadData("s.dvs"), kNone);
  EXPECT_EQ(ReadData("t.txt"), kNone);
  EXPECT_EQ(ReadData("inst\\s.dvs"), "dvs");  // plain file of the current folder
  EXPECT_EQ(GetDataFileSize("inst\\t.txt"), 3);
  SetLooseFilesAllowed(0);
  EXPECT_EQ(ReadData("inst\\s.dvs"), kNone);
  SetProgramKind(PROGRAM_ENGINE);
}

const char *g_lateFile;
std::string g_lateText;
intptr_t CreateFileThenRetry(const BoxRequest &r) {
  g_lateText = r.text;
  WriteWholeFile(g_lateFile, "late");
  return BOX_IDRETRY;
}

TEST_F(DataFs, FfopenAsksUntilTheFileIsThere) {
  SetDataFolder("order");
  g_lateFile = "order\\ff%s.png";
  BoxAnswerer saved = GetBoxAnswerer();
  SetBoxAnswerer(CreateFileThenRetry);
  FILE *f = Ffopen("ff%s.png", "rb");
  SetBoxAnswerer(saved);
  ASSERT_NE(f, nullptr);
  fclose(f);
  EXPECT_EQ(g_lateText, "Ffopen : ファイル[ff%s.png]の読み込みで失敗しました");
}

// Runs inside the duplicate box of a scan, on the thread that holds the lock.
std::atomic<int> g_otherDone(0);
int g_otherDoneDuringBox = -1, g_sameThreadFound = -1;
std::thread g_other;
intptr_t LookUpFromBothThreads(const BoxRequest &) {
  g_sameThreadFound = DataFileExists("lk.png");  // the lock is re-entrant for its holder
  g_other = std::thread([] {
    DataFileExists("lk.png");
    g_otherDone = 1;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  g_otherDoneDuringBox = g_otherDone;
  return BOX_IDRETRY;
}

TEST_F(DataFs, AScanHoldsTheLockWhileItsBoxIsOpen) {
  ASSERT_EQ(OpenArchiveGroup("lockB", 0), GROUP_ARCHIVE_V3);
  BoxAnswerer saved = GetBoxAnswerer();
  SetBoxAnswerer(LookUpFromBothThreads);
  EXPECT_EQ(OpenArchiveGroup("lockdup", 0), GROUP_FOLDER);
  SetBoxAnswerer(saved);
  g_other.join();
  EXPECT_EQ(g_sameThreadFound, 1);
  EXPECT_EQ(g_otherDoneDuringBox, 0);  // the other thread waited for the mount to end
  EXPECT_EQ(g_otherDone, 1);
}

}  // namespace
