// Read marks: set and tested by the main thread only, the current-line-read flag, the
// read filter in every thread, is_read, the marks file's round trip across two runs,
// a recompiled object losing its marks, saving disabled or failing without losing the
// file, and damaged marks files.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "core/interp/interp_hooks.h"
#include "core/interp/interp_loop.h"
#include "core/interp/script_object.h"
#include "core/interp/script_thread.h"
#include "core/marks/read_marks.h"
#include "core/platform/file_io.h"
#include "core/skip/skip_modes.h"
#include "core/util/byte_cursor.h"
#include "tests/core/interp_support/interp_env.h"

namespace {

// Installed as the text command handler in SetUp and NextRun, so that a script can free the read
// marks in the middle of a run, while its own frames are still in use. Other commands are ignored.
void ReleaseOnCommand(const char *command) {
  if (!strcmp(command, "release")) ReleaseReadMarks();
}

// SaveDisabled hands this to the marks code. SetUp clears it, and a test sets it to 1 to make
// SaveReadMarks return -1 without writing.
int32_t g_disabled;
int32_t SaveDisabled() { return g_disabled; }

// A file that can't be opened gives an empty vector, the same result as an empty file, so callers
// check the size or compare with bytes known to be there.
std::vector<uint8_t> FileBytes(const char *path) {
  std::vector<uint8_t> out;
  FILE *f = FileOpen(path, "rb");
  if (!f) return out;
  // An int, because a data byte of 0xFF must stay distinct from EOF.
  int c;
  while ((c = fgetc(f)) != EOF) out.push_back(uint8_t(c));
  fclose(f);
  return out;
}

// One record of a marks file.
std::vector<uint8_t> Record(const char *name, uint32_t bitmapSize, uint32_t lineCount, size_t bitmapBytes,
                            uint8_t fill = 0) {
  std::vector<uint8_t> r(READ_MARK_HEADER, 0);
  strncpy(reinterpret_cast<char *>(r.data()), name, READ_MARK_NAME);
  // This is the size the header claims. It is independent of bitmapBytes, the amount that really
  // follows, so a test can build a cut record such as a claim of 1000 with 10 bytes behind it.
  StoreU32(r.data() + 128, bitmapSize);
  StoreU32(r.data() + 132, lineCount);
  memset(r.data() + 136, 0xEE, 12);  // carries no meaning
  r.resize(r.size() + bitmapBytes, fill);
  return r;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto &p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Every test starts with no records, no filter and no marks file, and any script error fails it in
// TearDown even if the test itself doesn't look for one.
class Marks : public InterpTest {
 protected:
  void SetUp() override {
    InterpTest::SetUp();
    RegisterReadMarkBuiltins();
    RegisterSkipBuiltins();
    InstallReadMarkInterpHooks();
    ReleaseReadMarks();
    ClearReadFilter();
    // The folder is set before the file is removed because ReadMarksPath depends on it; a leftover
    // folder from another test would make FileRemove miss the file.
    SetReadMarksFolder("");
    g_disabled = 0;
    SetReadMarksSaveDisabled(SaveDisabled);
    FileRemove(ReadMarksPath());
    ForgetReadMarksLoaded();
    SetTextCommandHandler(ReleaseOnCommand);
    Skip() = SkipState();
  }
  void TearDown() override {
    EXPECT_EQ(ErrorsSeen(), 0) << LastError();
    ReleaseReadMarks();
    ClearReadFilter();
    InterpTest::TearDown();
  }
  // A fresh process: nothing loaded, the marks file read again.
  void NextRun() {
    // Marks that weren't saved are lost here, as at a real exit. ForgetReadMarksLoaded has to come
    // before LoadReadMarks, which otherwise does nothing on a second call in one process.
    ReleaseReadMarks();
    InterpFresh();
    InstallReadMarkInterpHooks();
    SetTextCommandHandler(ReleaseOnCommand);
    ForgetReadMarksLoaded();
    LoadReadMarks();
  }
};

TEST_F(Marks, TheMainThreadMarksItsLinesAndOtherThreadsNeither) {
  StartAt(0, "MARKS", "$main@GLOBAL");
  StartAt(2, "MARKS", "$other@GLOBAL");
  EXPECT_EQ(RunAll(), RUN_OVER);
  EXPECT_EQ(IntVar("@first@GLOBAL"), 0);
  EXPECT_EQ(IntVar("@second@GLOBAL"), 1);
  EXPECT_EQ(IntVar("@is_read_self@GLOBAL"), 1);
  EXPECT_EQ(IntVar("@is_read_nope@GLOBAL"), 0);
  // The lower-case name finds the record that the file stores as MARKS.DVO, so the lookup ignores
  // case.
  const ReadMark *r = FindReadMark("marks.dvo");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->lineCount, 10u);
  EXPECT_EQ(r->bitmapSize, 18u);  // (10 + 7) / 8 + 16
  EXPECT_EQ(r->bitmap[0], 1u << 3);  // line 5 ran in thread 2 only
}

TEST_F(Marks, TheReadFilterCountsEveryLineOfANamedObjectAsRead) {
  StartAt(0, "FILT", "$main@GLOBAL");
  StartAt(3, "FILT", "$other@GLOBAL");
  EXPECT_EQ(RunAll(), RUN_OVER);
  EXPECT_EQ(IntVar("@filter_main@GLOBAL"), 1);
  EXPECT_EQ(IntVar("@filter_other@GLOBAL"), 1);
  // The filter raises the flag for thread 3 but leaves no trace in the bitmap, so the filter's
  // effect isn't saved with the marks.
  EXPECT_EQ(FindReadMark("FILT.DVO")->bitmap[0], 1u << 1);  // still marked by thread 0 only
  EXPECT_STREQ(ReadFilter(), "AA FILT.DVO BB");
  // A name that occurs only across a double-byte character does not count.
  ScriptThread *t = BareMain();
  SetFrameCode(&t->frames[0], FindObjectByName("FILT.DVO")->code);
  // 0x83 is a Shift_JIS lead byte and takes the F as its second byte, so the name starts inside a
  // character. The literal is split because \x83F would be read as one longer hex escape.
  SetReadFilter("\x83" "FILT.DVO");
  // An id other than 0 keeps this thread from marking lines or testing marks, which leaves the
  // filter as the one thing that can raise the flag.
  t->id = 9;
  SetLineRead(0);
  MarkLine(t, &t->frames[0], 1);
  EXPECT_EQ(IsLineRead(), 0);
  // A single-byte character in front doesn't hide the name: the filter is searched for the text
  // and needs no separator.
  SetReadFilter("x" "FILT.DVO");
  MarkLine(t, &t->frames[0], 1);
  EXPECT_EQ(IsLineRead(), 1);
}

TEST_F(Marks, MarksSurviveTheNextRunThroughTheFile) {
  StartAt(0, "MARKS", "$main@GLOBAL");
  RunAll();
  EXPECT_EQ(SaveReadMarks(), 0);
  EXPECT_EQ(ReadMarkCount(), 0);  // written and released
  // The object's pointer has to be cleared together with the records, or it would point at freed
  // memory.
  EXPECT_EQ(FindObjectByName("MARKS.DVO")->readMarks, nullptr);
  std::vector<uint8_t> file = FileBytes(ReadMarksPath());
  ASSERT_EQ(file.size(), size_t(READ_MARK_HEADER + 18));
  EXPECT_STREQ(reinterpret_cast<const char *>(file.data()), "MARKS.DVO");
  EXPECT_EQ(LoadU32(file.data() + 128), 18u);
  EXPECT_EQ(LoadU32(file.data() + 132), 10u);
  EXPECT_EQ(file[READ_MARK_HEADER], 1u << 3);

  NextRun();
  StartAt(0, "MARKS", "$main@GLOBAL");
  RunAll();
  EXPECT_EQ(IntVar("@first@GLOBAL"), 1);  // read in the earlier run
  LoadReadMarks();  // once per process
  EXPECT_EQ(ReadMarkCount(), 1);
}

TEST_F(Marks, AnObjectWhoseLineCountChangedLosesItsMarks) {
  // Both 10 and 11 lines need 18 bytes, as (11 + 7) / 8 + 16 is 18 too, so the line count alone
  // tells the objects apart. The 0xFF fill would make any surviving mark visible.
  std::vector<uint8_t> image = Record("MARKS.DVO", 18, 11, 18, 0xFF);
  EXPECT_EQ(ParseReadMarks(image.data(), image.size()), 1);
  StartAt(0, "MARKS", "$main@GLOBAL");
  RunAll();
  EXPECT_EQ(IntVar("@first@GLOBAL"), 0);
  EXPECT_EQ(ReadMarkCount(), 1);
  EXPECT_EQ(FindReadMark("MARKS.DVO")->lineCount, 10u);
}

TEST_F(Marks, AnObjectsBitmapCoversOnlyTheLinesAScriptCanName) {
  StartMain("HUGELINES");
  EXPECT_EQ(RunAll(), RUN_OVER);
  const ReadMark *r = FindReadMark("HUGELINES.DVO");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->lineCount, 0x90FFFFFFu);
  // 4096 bytes hold 32768 lines, 0 to 32767, and the usual 16 spare bytes follow. The full count
  // would ask for hundreds of megabytes.
  EXPECT_EQ(r->bitmapSize, 4096u + 16u);
  EXPECT_EQ(r->bitmap[4095], 0x80u);
}

TEST_F(Marks, NoFramePointsAtARecordOnceItIsFreed) {
  StartAt(0, "MARKS", "$released@GLOBAL");
  // The flag starts at 1, so the 0 read after the release must have been set by the run and isn't
  // just a leftover.
  SetLineRead(1);
  EXPECT_EQ(RunAll(), RUN_OVER);
  EXPECT_EQ(IntVar("@after_release@GLOBAL"), 0);  // no record at depth 0: not read
}

TEST_F(Marks, SavingDisabledOrFailingKeepsTheFileOnDisk) {
  StartAt(0, "MARKS", "$main@GLOBAL");
  RunAll();
  ASSERT_EQ(SaveReadMarks(), 0);
  std::vector<uint8_t> before = FileBytes(ReadMarksPath());

  NextRun();  // disabled: read, never written
  g_disabled = 1;
  EXPECT_EQ(ReadMarkCount(), 1);
  // The main thread now runs the other label, whose line isn't marked in the file yet. A write
  // would therefore change the bytes compared below.
  StartAt(0, "MARKS", "$other@GLOBAL");
  RunAll();
  EXPECT_EQ(SaveReadMarks(), -1);
  EXPECT_EQ(FileBytes(ReadMarksPath()), before);

  // Elsewhere, the temporary file's name taken by a folder: the write fails and the
  // file already there stays whole.
  NextRun();
  g_disabled = 0;
  SetReadMarksFolder("blocked");
  MakeFolderAt("blocked");
  MakeFolderAt("blocked\\savedata");
  std::string blocked = std::string(ReadMarksPath()) + ".tmp";
  // A folder of that name can't be opened as a file for writing, which makes the save fail before
  // it could replace the old file.
  MakeFolderAt(blocked.c_str());
  ASSERT_TRUE(IsFolder(blocked.c_str()));
  FILE *f = FileOpen(ReadMarksPath(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(before.data(), 1, before.size(), f);
  fclose(f);
  StartAt(0, "MARKS", "$main@GLOBAL");
  RunAll();
  EXPECT_EQ(SaveReadMarks(), -1);
  EXPECT_EQ(FileBytes(ReadMarksPath()), before);
}

TEST_F(Marks, DamagedFilesKeepTheirSoundRecordsOnly) {
  std::vector<uint8_t> good = Record("GOOD.DVO", 18, 10, 18, 0x01);
  // The name field is filled with A to its end and has no terminator. The parser must keep the
  // record and still end the name, which the strlen check below tests.
  std::vector<uint8_t> unnamed(READ_MARK_HEADER + 2, 'A');
  StoreU32(unnamed.data() + 128, 2);
  StoreU32(unnamed.data() + 132, 10);
  // A record needs (lines + 7) / 8 bytes, with the lines capped at 32768: 2 bytes for 10 lines,
  // 4096 for a huge count. One that is too small is skipped by its claimed size and parsing goes
  // on, while a record that runs past the end stops it.
  struct Case {
    const char *name;
    std::vector<uint8_t> bytes;
    int kept;
  } cases[] = {
      {"empty", {}, 0},
      {"short header", std::vector<uint8_t>(100, 7), 0},
      {"one record", good, 1},
      {"one byte less than written", Record("EDGE.DVO", 17, 10, 17), 1},
      {"bare bitmap", Record("BARE.DVO", 2, 10, 2), 1},
      {"cut header after a record", Join({good, std::vector<uint8_t>(50, 1)}), 1},
      {"cut bitmap after a record", Join({good, Record("CUT.DVO", 1000, 10, 10)}), 1},
      {"bitmap too small, then a record", Join({Record("SMALL.DVO", 1, 10, 1), good}), 1},
      {"huge line count, small bitmap", Record("HUGE.DVO", 4, 0xFFFFFFFFu, 4), 0},
      {"huge line count, all lines a script names", Record("HUGE.DVO", 4096, 0xFFFFFFFFu, 4096), 1},
      {"huge bitmap size", Record("HUGE.DVO", 0xFFFFFFFFu, 10, 4), 0},
      {"unterminated name", unnamed, 1},
  };
  for (Case &c : cases) {
    ReleaseReadMarks();
    EXPECT_EQ(ParseReadMarks(c.bytes.data(), c.bytes.size()), c.kept) << c.name;
    EXPECT_EQ(ReadMarkCount(), c.kept) << c.name;
    for (const ReadMark *r = FirstReadMark(); r; r = r->next) EXPECT_LT(strlen(r->name), size_t(READ_MARK_NAME)) << c.name;
  }
  // A loaded record smaller than the lines a script reaches: marking stays inside it.
  ReleaseReadMarks();
  // The record is parsed before the object is loaded, and the object takes it up since both have
  // 10 lines. Its 2 bytes have no spare ones behind them.
  std::vector<uint8_t> small = Record("MARKS.DVO", 2, 10, 2);
  ParseReadMarks(small.data(), small.size());
  ScriptThread *t = StartMain("MARKS");
  ObjRecord *o = DorvakObj("MARKS");
  SetFrameCode(&t->frames[0], o->code);
  ASSERT_NE(o->readMarks, nullptr);
  // The limit is the bitmap's size and not the line count: 15 is beyond the 10 lines but still
  // inside 2 bytes, so it is marked, while -1, 16 and 32767 must be dropped.
  for (int line : {-1, 9, 15, 16, 32767}) MarkLine(t, &t->frames[0], line);
  EXPECT_EQ(FindReadMark("MARKS.DVO")->bitmap[1], (1u << 1) | (1u << 7));  // 9 and 15; 16 up lie outside
}

}  // namespace
