// Save files through assembled scripts: a save point with its stack, the file's
// layout, values back after a reset with their types and shared arrays, the thread
// resuming at its save point, quick-slot names, a corpus of damaged files each refused
// with nothing pending, and a failing write that keeps the old file.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>
#include <time.h>

#include <string>
#include <vector>

#include "core/interp/builtin_table.h"
#include "core/interp/interp_loop.h"
#include "core/interp/script_stack.h"
#include "core/interp/script_thread.h"
#include "core/save/save_file.h"
#include "core/save/save_host.h"
#include "core/save/save_values.h"
#include "core/save/system_file.h"
#include "core/skip/skip_modes.h"
#include "core/platform/file_io.h"
#include "core/util/byte_cursor.h"
#include "core/util/crc.h"
#include "tests/core/interp_support/interp_env.h"
#include "tests/support/test_files.h"

namespace {

const char kSlot1[] = "savedata/dorvak_0001.sav";
int g_writesLeft = -1;
int32_t g_quick = 5;
uint8_t g_soundBack[SAVE_SOUND_BYTES];

int CountedWrite(FILE *file, const void *data, size_t size) {
  if (g_writesLeft == 0) return 0;
  if (g_writesLeft > 0) --g_writesLeft;
  return fwrite(data, 1, size, file) == size;
}

Item &NewVar(VarTable &t, const char *name, int32_t type, int32_t scope) {
  if (!t.items) VarTableCreate(&t, VAR_TABLE_INITIAL);
  Item &it = t.items[VarTableAppend(&t)];
  it.hash = Crc32String(name);
  it.type = type;
  it.scope = scope;
  return it;
}

class SaveFiles : public InterpTest {
 protected:
  void SetUp() override {
    InterpTest::SetUp();
    RegisterSaveBuiltins();
    ForgetSystemFile();
    SaveHostRecord().writeBytes = CountedWrite;
    SaveHostRecord().loadSaveDisabled = [] { return int32_t(0); };
    links_ = SaveLinksRecord();
    SaveLinksRecord().quickNum = [] { return g_quick; };
    g_writesLeft = -1;
    ClearSaveFlags();
    SaveState().justLoaded = 0;
    remove(kSlot1);
    NewVar(EternalTable(), "#loaded@GLOBAL", TYPE_INT, SCOPE_ETERNAL);
  }
  void TearDown() override {
    SaveLinksRecord() = links_;
    DropPendingLoad();
    FreeSnapshot();
    VarTableFree(&EternalTable());
    ForgetSystemFile();
    InterpTest::TearDown();
  }
  // Globals of every kind, two of them sharing one array (the golden fixture lists the
  // same ones).
  void MakeGlobals() {
    VarTable &g = GlobalTable();
    SetWordInt(NewVar(g, "@n@GLOBAL", TYPE_INT, SCOPE_GLOBAL).value, 7);
    SetWordFloat(NewVar(g, "@f%@GLOBAL", TYPE_FLOAT, SCOPE_GLOBAL).value, 2.5f);
    NewVar(g, "@s$@GLOBAL", TYPE_STRING, SCOPE_GLOBAL).value.s = NewStringFromText("hello");
    ArrayObject *a = NewArrayObject(TYPE_INT_ARRAY, 1, 2, 3);
    SetWordInt(a->elem[5], 42);
    NewVar(g, "@a#@GLOBAL", TYPE_INT_ARRAY, SCOPE_GLOBAL).value.a = a;
    Item &b = NewVar(g, "@b#@GLOBAL", TYPE_INT_ARRAY, SCOPE_GLOBAL);
    b.value.a = a;
    ++a->refCount;
    ArrayObject *sa = NewArrayObject(TYPE_STRING_ARRAY, 1, 1, 2);
    sa->elem[0].s = NewStringFromText("p");
    sa->elem[1].s = NewStringFromText("q");
    NewVar(g, "@t$#@GLOBAL", TYPE_STRING_ARRAY, SCOPE_GLOBAL).value.a = sa;
    ArrayObject *r = NewArrayObject(TYPE_FLOAT_ARRAY, 1, 1, 2);
    SetWordFloat(r->elem[0], 0.5f);
    SetWordFloat(r->elem[1], -1.25f);
    NewVar(g, "@r%#@GLOBAL", TYPE_FLOAT_ARRAY, SCOPE_GLOBAL).value.a = r;
  }
  // The globals, then the save script to its save.
  void RunFirstSave() {
    MakeGlobals();
    StartMain("SAVE");
    EXPECT_EQ(RunAll(), RUN_OVER);
    EXPECT_EQ(Hits("resumed"), 1);
    EXPECT_EQ(ErrorsSeen(), 0) << LastError();
  }
  // What the driver does before a load: every thread and global gone, a new main.
  void ResetForLoad() {
    FreeAllThreads();
    VarTableReleaseAll(&GlobalTable());
    ClearSaveFlags();
    ClearSkipFlags();
    BareMain();
  }
  SaveLinks links_;
};

TEST_F(SaveFiles, SaveResetLoadResumesAtTheSavePoint) {
  SaveLinks &links = SaveLinksRecord();
  links.consoleOn = [] { return int32_t(1); };
  links.fillSoundRecord = [](uint8_t *record) {
    for (int k = 0; k < SAVE_SOUND_BYTES; ++k) record[k] = uint8_t(k * 7);
  };
  links.restoreSoundRecord = [](const uint8_t *record) { memcpy(g_soundBack, record, SAVE_SOUND_BYTES); };
  RunFirstSave();
  const std::string file = ::ReadWholeFile(kSlot1);
  ASSERT_GE(file.size(), size_t(SAVE_HEADER_BYTES));
  EXPECT_EQ(file.substr(0, 16), std::string("DorvakSavV1.103", 16));
  EXPECT_EQ(std::string(file.c_str() + SAVE_TITLE_AT), "chapter one");
  const uint8_t *h = reinterpret_cast<const uint8_t *>(file.data());
  EXPECT_EQ(LoadU32(h + 144), 1u);  // frame depth: inside $body
  EXPECT_EQ(LoadU32(h + 148), 0u);  // no thumbnail
  EXPECT_EQ(LoadU32(h + 156), 7u);  // the seven globals; @hit_resumed comes after the save point
  EXPECT_EQ(LoadU32(h + 160), 1u);  // %tv
  const uint32_t s = LoadU32(h + 164), b = LoadU32(h + 168);
  const size_t frames = SAVE_HEADER_BYTES, records = frames + 2 * SAVE_FRAME_BYTES;
  EXPECT_EQ(file.size(), records + (7 + 1 + s) * 16 + b);
  EXPECT_EQ(std::string(file.c_str() + frames), "SAVE.DVO");
  EXPECT_EQ(LoadU32(h + frames + SAVE_FRAME_BYTES + 136), s);   // the top frame's stack pointer
  EXPECT_EQ(LoadU32(h + frames + SAVE_FRAME_BYTES + 144), 5u);  // its line
  // The stack's top two values are the save_point arguments, the title on top.
  const uint8_t *top = h + records + (7 + 1 + s - 1) * 16;
  EXPECT_EQ(LoadU32(top + 4), uint32_t(TYPE_STRING));
  EXPECT_EQ(LoadU32(top - 16 + 12), 11u);
  // One int array object for the two globals that shared it.
  EXPECT_EQ(LoadU32(h + records + 3 * 16 + 8), LoadU32(h + records + 4 * 16 + 8));

  ResetForLoad();
  SetWordInt(EternalTable().items[0].value, 1);  // #loaded: check what comes back
  ASSERT_EQ(PrepareLoad(kSlot1), 0);
  EXPECT_FALSE(IsLineRead());
  ASSERT_EQ(LoadSaveFile(), 1);
  EXPECT_FALSE(LoadIsPending());
  EXPECT_TRUE(IsLineRead());  // the save point's line was shown when the game was saved
  // What the driver hands on: the saved console flag and the sound record.
  EXPECT_EQ(SavedTextFlag(), 1);
  memset(g_soundBack, 0, sizeof g_soundBack);
  RestoreSoundState();
  EXPECT_EQ(g_soundBack[100], uint8_t(700));
  EXPECT_EQ(memcmp(g_soundBack, RestoredSoundRecord(), SAVE_SOUND_BYTES), 0);
  EXPECT_EQ(IntVar("@n@GLOBAL"), 7);
  EXPECT_FLOAT_EQ(FloatVar("@f%@GLOBAL"), 2.5f);
  EXPECT_EQ(TextVar("@s$@GLOBAL"), "hello");
  Item *a = Var("@a#@GLOBAL"), *bb = Var("@b#@GLOBAL"), *t = Var("@t$#@GLOBAL");
  ASSERT_TRUE(a && bb && t);
  EXPECT_EQ(a->type, TYPE_INT_ARRAY);
  EXPECT_EQ(a->value.a, bb->value.a);
  EXPECT_EQ(a->value.a->dim[1], 2);
  EXPECT_EQ(a->value.a->elem[5].i, 42);
  EXPECT_STREQ(t->value.a->elem[1].s->text, "q");
  Item *r = Var("@r%#@GLOBAL");
  ASSERT_TRUE(r && r->type == TYPE_FLOAT_ARRAY);
  EXPECT_FLOAT_EQ(WordFloat(r->value.a->elem[1]), -1.25f);
  EXPECT_EQ(a->scope, SCOPE_GLOBAL);
  EXPECT_TRUE(SaveState().saveAllowed && SaveState().savePointActive);
  EXPECT_EQ(CurrentThread()->depth, 1);

  EXPECT_EQ(RunAll(), RUN_OVER);
  EXPECT_EQ(Hits("resumed"), 1);  // the saved globals had none yet
  EXPECT_EQ(Hits("thread_var"), 1);
  EXPECT_EQ(Hits("stack_kept"), 1);
  EXPECT_EQ(ErrorsSeen(), 0) << LastError();
  // The re-executed save point set its title again.
  EXPECT_STREQ(reinterpret_cast<const char *>(SnapshotHeader() + SAVE_TITLE_AT), "chapter one");
}

// The files written from GOLDEN.DVO's snapshot, without and with a thumbnail, match
// byte for byte the ones the fixture built from the file layout, but for the bytes it
// leaves open (string reference counts), which hold plausible counts; and the engine's
// checker takes the fixture's files.
TEST_F(SaveFiles, WholeFilesMatchTheLayout) {
  static uint8_t history[SAVE_HISTORY_BYTES];
  for (int k = 0; k < SAVE_HISTORY_BYTES; ++k) history[k] = uint8_t(k * 13 + 5);
  SaveLinks &links = SaveLinksRecord();
  links.consoleOn = [] { return int32_t(1); };
  links.fillSoundRecord = [](uint8_t *record) {
    for (int k = 0; k < SAVE_SOUND_BYTES; ++k) record[k] = uint8_t(k * 7);
  };
  links.historyBuffer = [] { return history; };
  MakeGlobals();
  StartMain("GOLDEN");
  EXPECT_EQ(RunAll(), RUN_OVER);
  EXPECT_EQ(ErrorsSeen(), 0) << LastError();
  const char thumbed[] = "savedata/dorvak_0002.sav";
  uint8_t pixels[3 * 2 * 3];
  for (int k = 0; k < 18; ++k) pixels[k] = uint8_t(k + 1);
  SetSnapshotThumbnail(pixels, 3, 2);
  ASSERT_EQ(WriteSaveFile(thumbed), 0);

  const struct { const char *file, *golden; } cases[] = {{kSlot1, "GOLDEN_PLAIN"}, {thumbed, "GOLDEN_THUMB"}};
  for (auto &c : cases) {
    SCOPED_TRACE(c.golden);
    const std::string file = ::ReadWholeFile(c.file);
    const GoldenFile golden = ReadGolden(c.golden);
    ASSERT_TRUE(!golden.bytes.empty() && golden.mask.size() == golden.bytes.size());
    EXPECT_EQ(MaskedDifferences(file, golden), "");
    for (uint32_t count : OpenWords(file, golden)) EXPECT_TRUE(count >= 1 && count <= 4) << count;
    EXPECT_TRUE(CheckSaveImage(reinterpret_cast<const uint8_t *>(golden.bytes.data()), golden.bytes.size()));
  }
  remove(thumbed);
}

TEST_F(SaveFiles, SlotNames) {
  char path[SAVE_PATH_BYTES];
  struct { int32_t slot; int numbered; const char *name; } cases[] = {
      {1, 0, "savedata\\dorvak_0001.sav"},      {-1, 0, "savedata\\dorvak_last.sav"},
      {10001, 0, "savedata\\dorvak_last.sav"},  {10003, 0, "savedata\\dorvak_quick5.sav"},
      {10004, 0, "savedata\\dorvak_quick4.sav"}, {10000, 0, "savedata\\dorvak_quick0.sav"},
      {10010, 0, "savedata\\dorvak_quick6.sav"}, {10003, 1, "savedata\\dorvak_10003.sav"},
  };
  for (auto &c : cases) {
    SaveSlotPath(c.slot, c.numbered, path);
    EXPECT_STREQ(path, c.name) << c.slot;
  }
}

std::string With(std::string s, size_t at, uint32_t v) {
  memcpy(&s[at], &v, 4);
  return s;
}

TEST_F(SaveFiles, DamagedFilesAreRefusedWithNothingPending) {
  RunFirstSave();
  const std::string g = ::ReadWholeFile(kSlot1);
  const uint8_t *h = reinterpret_cast<const uint8_t *>(g.data());
  const uint32_t s = LoadU32(h + 164);
  const size_t frames = SAVE_HEADER_BYTES, top = frames + SAVE_FRAME_BYTES, records = frames + 2 * SAVE_FRAME_BYTES;
  const size_t blob = records + (7 + 1 + s) * 16;
  auto named = [&](const char *name) {
    std::string t = g;
    memset(&t[top], 0, 128);
    memcpy(&t[top], name, strlen(name));
    return t;
  };
  std::vector<std::pair<const char *, std::string>> cases = {
      {"cut in the header", g.substr(0, 1000)},
      {"cut at the frames", g.substr(0, frames)},
      {"cut at the records", g.substr(0, records)},
      {"cut at the blob", g.substr(0, blob)},
      {"cut in the blob", g.substr(0, g.size() - 1)},
      {"a byte too many", g + "z"},
      {"another magic", With(g, 0, 0x41414141)},
      {"depth 256", With(g, 144, 256)},
      {"negative depth", With(g, 144, 0xFFFFFFFF)},
      {"huge thumbnail", With(g, 148, 0x7FFFFFFF)},
      {"huge global count", With(g, 156, 0x7FFFFFFF)},
      {"negative stack count", With(g, 164, 0xFFFFFFFF)},
      {"huge blob", With(g, 168, 0x7FFFFFF0)},
      {"stack pointer beside the count", With(g, top + 136, s - 1)},
      {"stack base above its pointer", With(g, top + 132, s + 1)},
      {"code outside the object", With(g, top + 128, 0x10000)},
      {"negative code position", With(g, top + 128, 0xFFFFFFF0)},
      {"hook outside the object", With(g, top + 148, 5000)},
      {"bad type", With(g, records + 4, 6)},
      {"string offset outside", With(g, records + 2 * 16 + 8, 0x100000)},
      {"array dimension 0", With(g, blob + LoadU32(h + records + 3 * 16 + 8) + 8, 0)},
      {"name with a folder", named("DATA\\SAVE.DVO")},
      {"name in lower case", named("save.dvo")},
      {"name without .DVO", named("SAVE")},
      {"missing object", named("NOSUCH.DVO")},
      {"unterminated name", [&] { std::string t = g; memset(&t[top], 'A', 128); return t; }()},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.first);
    ASSERT_TRUE(WriteWholeFile(kSlot1, c.second));
    EXPECT_FALSE(CheckSaveImage(reinterpret_cast<const uint8_t *>(c.second.data()), c.second.size()));
    EXPECT_EQ(PrepareLoad(kSlot1), -1);
    EXPECT_FALSE(LoadIsPending());
  }
  EXPECT_TRUE(CheckSaveImage(h, g.size()));  // the corpus is damaged only where it says

  // Through the built-in: refused, -1, no load run, the script goes on.
  const int32_t before = IntVar("@n@GLOBAL");
  StartMain("LOADBAD");
  EXPECT_EQ(RunAll(), RUN_OVER);
  EXPECT_EQ(Hits("refused"), 1);
  EXPECT_EQ(IntVar("@n@GLOBAL"), before);
  EXPECT_FALSE(LoadIsPending());
}

TEST_F(SaveFiles, FailingWriteKeepsTheOldFile) {
  RunFirstSave();
  const std::string old = ::ReadWholeFile(kSlot1);
  SetSnapshotTitle("changed");
  for (int allowed = 0; allowed < 4; ++allowed) {  // header, frames, records, blob
    g_writesLeft = allowed;
    EXPECT_EQ(WriteSaveFile(kSlot1), -1);
    EXPECT_TRUE(::ReadWholeFile(kSlot1) == old) << allowed;
    EXPECT_FALSE(FileExistsAt(std::string(kSlot1) + ".tmp"));
  }
  g_writesLeft = -1;
  EXPECT_EQ(WriteSaveFile(kSlot1), 0);
  EXPECT_STREQ(ReadSaveTitle(1), "changed");
}

TEST_F(SaveFiles, LastSlotIsNotWrittenRightAfterALoad) {
  RunFirstSave();
  remove("savedata/dorvak_last.sav");
  ResetForLoad();
  SaveState().saveAllowed = 1;
  SaveState().justLoaded = 1;
  // do_save -1 through the table, twice.
  const BuiltinEntry *save = FindBuiltin(BUILTIN_KEY("do_save"));
  ASSERT_NE(save, nullptr);
  ScriptThread *t = CurrentThread();
  for (int k = 0; k < 2; ++k) {
    SetCurrentFrame(&t->frames[0]);
    PushInt(-1);
    BuiltinCall call = {1, StackPointer() - 1, 0};
    save->handler(call);
    t->frames[0].sp = 1;
    EXPECT_EQ(FileExistsAt("savedata/dorvak_last.sav"), k == 1) << k;
  }
}

TEST_F(SaveFiles, ThumbnailTravelsWithTheFile) {
  RunFirstSave();
  const uint8_t pixels[3 * 2 * 3] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
  SetSnapshotThumbnail(pixels, 3, 2);
  ASSERT_EQ(WriteSaveFile(kSlot1), 0);
  const std::string file = ::ReadWholeFile(kSlot1);
  EXPECT_EQ(LoadU32(reinterpret_cast<const uint8_t *>(file.data()) + 148), 3u);
  EXPECT_EQ(file.compare(SAVE_HEADER_BYTES, sizeof pixels, reinterpret_cast<const char *>(pixels), sizeof pixels), 0);
  SetSnapshotThumbnail(nullptr, 0, 0);
  ResetForLoad();
  ASSERT_EQ(PrepareLoad(kSlot1), 0);
  ASSERT_EQ(LoadSaveFile(), 1);
  int32_t w = 0, h = 0;
  const uint8_t *back = SnapshotThumbnail(&w, &h);
  ASSERT_TRUE(back && w == 3 && h == 2);
  EXPECT_EQ(memcmp(back, pixels, sizeof pixels), 0);
}

// Runs a save built-in through the table with int and text arguments (the first one
// ends on top); its result as text ("" for a string result that is empty, the number
// otherwise).
struct BArg {
  int32_t i;
  const char *s;
  BArg(int32_t v) : i(v), s(nullptr) {}
  BArg(const char *t) : i(0), s(t) {}
};
std::string CallSaveBuiltin(uint32_t key, std::vector<BArg> args) {
  const BuiltinEntry *entry = FindBuiltin(key);
  if (!entry) return "missing";
  ScriptThread *t = CurrentThread();
  SetCurrentFrame(&t->frames[0]);
  for (size_t k = args.size(); k-- > 0;) args[k].s ? PushString(args[k].s) : PushInt(args[k].i);
  BuiltinCall call = {int32_t(args.size()), StackPointer() - int32_t(args.size()), 0};
  entry->handler(call);
  const Item *top = StackTop();
  std::string result = top->type == TYPE_STRING ? std::string(top->value.s->text) : std::to_string(top->value.i);
  while (StackPointer() > 1) PopValue();
  return result;
}

const uint64_t kUnixEpochAsFileTime = 116444736000000000ull;

TEST_F(SaveFiles, SlotTimesAreShownAndKeptByCopyAndRetitle) {
  RunFirstSave();
  ResetForLoad();
  // 2023-04-05 06:07:08 UTC, shown in the machine's local time.
  const time_t moment = 1680674828;
  const uint64_t written = kUnixEpochAsFileTime + uint64_t(moment) * 10000000ull;
  ASSERT_EQ(FileSetWriteTime(kSlot1, written), 0);
  const struct tm *local = localtime(&moment);
  ASSERT_NE(local, nullptr);
  char want[64];
  snprintf(want, sizeof want, "%02d/%02d/%02d %02d:%02d:%02d", local->tm_year % 100, local->tm_mon + 1,
           local->tm_mday, local->tm_hour, local->tm_min, local->tm_sec);
  EXPECT_EQ(CallSaveBuiltin(BUILTIN_KEY("get_save_time$"), {1}), want);
  EXPECT_EQ(CallSaveBuiltin(BUILTIN_KEY("get_save_time$"), {2}), "");  // missing
  ASSERT_TRUE(WriteWholeFile("savedata/dorvak_0003.sav", std::string(SAVE_HEADER_BYTES, 'x')));
  EXPECT_EQ(CallSaveBuiltin(BUILTIN_KEY("get_save_time$"), {3}), "");  // foreign
  ASSERT_TRUE(WriteWholeFile("savedata/dorvak_0003.sav", "DorvakSavV1.10"));
  EXPECT_EQ(CallSaveBuiltin(BUILTIN_KEY("get_save_time$"), {3}), "");  // shorter than its magic

  auto timeOf = [](const char *path) {
    uint64_t t = 0;
    return FileWriteTime(path, &t) == 0 ? t : 0;
  };
  EXPECT_EQ(CallSaveBuiltin(BUILTIN_KEY("set_save_info"), {1, "renamed"}), "0");
  EXPECT_STREQ(ReadSaveTitle(1), "renamed");
  EXPECT_EQ(timeOf(kSlot1), written);
  EXPECT_EQ(CallSaveBuiltin(BUILTIN_KEY("set_save_info"), {3, "not a save"}), "0");
  EXPECT_EQ(::ReadWholeFile("savedata/dorvak_0003.sav"), "DorvakSavV1.10");

  remove("savedata/dorvak_0004.sav");
  EXPECT_EQ(CallSaveBuiltin(BUILTIN_KEY("copy_save"), {1, 4}), "-1");
  EXPECT_TRUE(::ReadWholeFile("savedata/dorvak_0004.sav") == ::ReadWholeFile(kSlot1));
  EXPECT_EQ(timeOf("savedata/dorvak_0004.sav"), written);
  EXPECT_EQ(CallSaveBuiltin(BUILTIN_KEY("get_save_time$"), {4}), want);
  EXPECT_EQ(CallSaveBuiltin(BUILTIN_KEY("copy_save"), {5, 4}), "-1");  // a missing source removes the copy
  EXPECT_FALSE(FileExistsAt("savedata/dorvak_0004.sav"));
  remove("savedata/dorvak_0003.sav");
}

}  // namespace
