// The system file: golden bytes of small files (one built from the layout by the
// fixture), values back with their types and shared arrays, the seen table kept without
// eternal variables, a corpus of damaged files each refused without touching anything,
// a failing write that keeps the old file, and the seen-table built-ins.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "core/save/save_host.h"
#include "core/save/save_values.h"
#include "core/save/system_file.h"
#include "core/util/crc.h"
#include "tests/core/interp_support/interp_env.h"
#include "tests/support/test_files.h"

namespace {

const char kPath[] = "savedata/dorvak_system.dss";

std::vector<std::string> g_output;
int g_writesLeft = -1;  // -1: every write succeeds

void RecordOutput(const char *text) { g_output.push_back(text); }
// At zero it fails without touching the file; a positive budget drops by one per call. A budget of
// 2 lets two writes through and fails the third, while -1 matches neither test and never runs out.
int CountedWrite(FILE *file, const void *data, size_t size) {
  if (g_writesLeft == 0) return 0;
  if (g_writesLeft > 0) --g_writesLeft;
  return fwrite(data, 1, size, file) == size;
}

// Builds expected file bytes piece by piece; both methods return the object so that calls can be
// chained.
struct Bytes {
  std::string s;
  Bytes &u32(uint32_t v) {
    // Low byte first: 5 becomes 05 00 00 00.
    for (int k = 0; k < 4; ++k) s.push_back(char(v >> (8 * k)));
    return *this;
  }
  Bytes &raw(const std::string &t) { s += t; return *this; }
};

// Only the hash of the name is kept in the item. The return value is a copy, so the tests change
// the stored item through Slot.
Item AddEternal(const char *name, int32_t type) {
  VarTable &t = EternalTable();
  if (!t.items) VarTableCreate(&t, VAR_TABLE_INITIAL);
  Item &it = t.items[VarTableAppend(&t)];
  it.hash = Crc32String(name);
  it.type = type;
  it.scope = SCOPE_ETERNAL;
  return it;
}
// Looked up anew at each use, so no test holds a pointer into the table across an append.
Item *Slot(int k) { return &EternalTable().items[k]; }

class SystemFile : public InterpTest {
 protected:
  void SetUp() override {
    InterpTest::SetUp();
    ForgetSystemFile();
    SaveHostRecord().debugOutput = RecordOutput;
    // Writes of the system file go through the counter, which lets a test make a chosen one fail.
    SaveHostRecord().writeBytes = CountedWrite;
    SaveHostRecord().loadSaveDisabled = [] { return int32_t(0); };
    g_output.clear();
    g_writesLeft = -1;
    remove(kPath);
  }
  void TearDown() override {
    VarTableFree(&EternalTable());
    ForgetSystemFile();
    InterpTest::TearDown();
  }
  // Three eternals: an int, a string, a float array held twice, and a string array.
  void MakeEternals() {
    AddEternal("#a", TYPE_INT);
    SetWordInt(Slot(0)->value, -7);
    AddEternal("#s", TYPE_STRING);
    Slot(1)->value.s = NewStringFromText("hi");
    AddEternal("#f", TYPE_FLOAT_ARRAY);
    Slot(2)->value.a = NewArrayObject(TYPE_FLOAT_ARRAY, 1, 1, 2);
    // Only the second element is set; the golden bytes expect the first to be zero from the
    // array's creation.
    SetWordFloat(Slot(2)->value.a->elem[1], 1.5f);
    AddEternal("#g", TYPE_FLOAT_ARRAY);
    // Both slots now refer to one array object, which the file must store once. The hash is set
    // again afterwards, so the slot answers to "#g" whatever the copy brought along.
    CopyValueRef(Slot(3), Slot(2));
    Slot(3)->hash = Crc32String("#g");
    AddEternal("#t", TYPE_STRING_ARRAY);
    Slot(4)->value.a = NewArrayObject(TYPE_STRING_ARRAY, 1, 1, 2);
    Slot(4)->value.a->elem[0].s = NewStringFromText("x");
    Slot(4)->value.a->elem[1].s = NewStringFromText("");
  }
  // Layout: 16 bytes of magic (15 characters and a zero), the record count at 16, the blob size at
  // 20, the seen table, then 16-byte records, then the blob. Records and array elements point to
  // blob entries by their offset from the blob's start.
  std::string Golden() {
    Bytes head;
    head.raw(std::string("DorvakSysV1.100", 16)).u32(5);
    Bytes blob;
    // Each blob entry starts with a reference count and its own offset. A string adds its size,
    // terminator included, and its bytes: 12 + 3 = 15, so the next entry starts at 15.
    blob.u32(2).u32(0).u32(3).raw(std::string("hi", 3));                 // 0: "hi" (15 bytes)
    // An array has six words before its elements, the third to fifth being the dimensions. Two
    // elements make 8 words or 32 bytes, so the next entry starts at 15 + 32 = 47.
    blob.u32(2).u32(15).u32(1).u32(1).u32(2).u32(0).u32(FloatToBits(1.5f)).u32(0);  // 15: float[2]
    // The elements of a string array are offsets of string entries: 79 for "x" and 93 for the
    // empty string.
    blob.u32(1).u32(47).u32(1).u32(1).u32(2).u32(0).u32(79).u32(93);  // 47: string[2]
    blob.u32(1).u32(79).u32(2).raw(std::string("x", 2));                 // 79: "x"
    blob.u32(1).u32(93).u32(1).raw(std::string("", 1));                  // 93: ""
    // The size is known only once the blob is built, here 93 + 13 = 106 bytes, so the head is
    // finished after it.
    head.u32(uint32_t(blob.s.size()));
    std::string seen(SEEN_ENTRIES * 4, '\0');
    // "Pic.BMP" is stored under the key of "pic": lower case, without the extension.
    const uint32_t key = Crc32String("pic");
    memcpy(&seen[0], &key, 4);
    head.raw(seen);
    Bytes rec;
    // An int record keeps its scope in the third word and its value in the fourth. In the string
    // and array records below, the third word is the blob offset instead.
    rec.u32(Crc32String("#a")).u32(TYPE_INT).u32(SCOPE_ETERNAL).u32(uint32_t(-7));
    rec.u32(Crc32String("#s")).u32(TYPE_STRING).u32(0).u32(0);
    rec.u32(Crc32String("#f")).u32(TYPE_FLOAT_ARRAY).u32(15).u32(0);
    // The same offset 15 as "#f" is what tells the loader that the two variables share an array.
    rec.u32(Crc32String("#g")).u32(TYPE_FLOAT_ARRAY).u32(15).u32(0);
    rec.u32(Crc32String("#t")).u32(TYPE_STRING_ARRAY).u32(47).u32(0);
    return head.s + rec.s + blob.s;
  }
};

TEST_F(SystemFile, GoldenBytesAndValuesBack) {
  MakeEternals();
  ASSERT_EQ(SeenTableAdd("Pic.BMP"), 0);
  WriteSystemFile();
  const std::string file = ::ReadWholeFile(kPath);
  const std::string golden = Golden();
  ASSERT_EQ(file.size(), golden.size());
  EXPECT_TRUE(file == golden);
  // The new content is written under a temporary name, which must be gone after a successful
  // write.
  EXPECT_FALSE(FileExistsAt(std::string(kPath) + ".tmp"));

  // Read back by a fresh process.
  VarTableFree(&EternalTable());
  ForgetSystemFile();
  ReadSystemFile();
  EXPECT_TRUE(g_output.empty());
  ASSERT_EQ(EternalTable().count, 5);
  // The loaded table keeps spare slots beyond its five variables, so new eternals can be added.
  EXPECT_GE(EternalTable().capacity, 5 + VAR_TABLE_INITIAL);
  EXPECT_EQ(Slot(0)->value.i, -7);
  EXPECT_STREQ(Slot(1)->value.s->text, "hi");
  // The size counts the terminator: two characters and a zero.
  EXPECT_EQ(Slot(1)->value.s->size, 3);
  ASSERT_EQ(Slot(2)->type, TYPE_FLOAT_ARRAY);
  EXPECT_EQ(Slot(2)->value.a, Slot(3)->value.a);  // still one shared array
  EXPECT_EQ(Slot(2)->value.a->refCount, 2);
  EXPECT_FLOAT_EQ(WordFloat(Slot(2)->value.a->elem[1]), 1.5f);
  EXPECT_STREQ(Slot(4)->value.a->elem[0].s->text, "x");
  EXPECT_STREQ(Slot(4)->value.a->elem[1].s->text, "");
  // String and array records have no room for the scope, as the offset takes its word, so the
  // loader has to set it.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(Slot(k)->scope, SCOPE_ETERNAL);
  EXPECT_EQ(SeenTableHas("pic.png"), 1);
}

// Eternals of every kind (two sharing an array) and a seen table of four names, two of
// them one entry, written as the fixture built them from the file layout, but for the
// string reference counts the layout leaves open; the engine reads the fixture's file.
TEST_F(SystemFile, WholeFileMatchesTheLayout) {
  AddEternal("#i@GLOBAL", TYPE_INT);
  SetWordInt(Slot(0)->value, -7);
  AddEternal("#f%@GLOBAL", TYPE_FLOAT);
  SetWordFloat(Slot(1)->value, 0.75f);
  AddEternal("#s$@GLOBAL", TYPE_STRING);
  Slot(2)->value.s = NewStringFromText("hi");
  AddEternal("#a#@GLOBAL", TYPE_INT_ARRAY);
  Slot(3)->value.a = NewArrayObject(TYPE_INT_ARRAY, 1, 1, 3);
  // The elements become 1, -2 and 3.
  for (int k = 0; k < 3; ++k) SetWordInt(Slot(3)->value.a->elem[k], k == 1 ? -2 : k + 1);
  AddEternal("#b#@GLOBAL", TYPE_INT_ARRAY);
  CopyValueRef(Slot(4), Slot(3));
  Slot(4)->hash = Crc32String("#b#@GLOBAL");
  AddEternal("#r%#@GLOBAL", TYPE_FLOAT_ARRAY);
  Slot(5)->value.a = NewArrayObject(TYPE_FLOAT_ARRAY, 1, 1, 2);
  SetWordFloat(Slot(5)->value.a->elem[0], 1.5f);
  SetWordFloat(Slot(5)->value.a->elem[1], -0.25f);
  AddEternal("#t$#@GLOBAL", TYPE_STRING_ARRAY);
  // Here the two elements lie along the first dimension, where the other arrays use the last one.
  Slot(6)->value.a = NewArrayObject(TYPE_STRING_ARRAY, 2, 1, 1);
  Slot(6)->value.a->elem[0].s = NewStringFromText("x");
  Slot(6)->value.a->elem[1].s = NewStringFromText("");
  // "Pic.BMP" and "pic.png" give one key, and "CG.02.png" is cut at its first dot to "cg", so
  // three entries are used.
  for (const char *name : {"Pic.BMP", "scene01.dvo", "CG.02.png", "pic.png"}) EXPECT_EQ(SeenTableAdd(name), 0);
  WriteSystemFile();

  const std::string file = ::ReadWholeFile(kPath);
  const GoldenFile golden = ReadGolden("GOLDEN_SYSTEM");
  ASSERT_TRUE(!golden.bytes.empty() && golden.mask.size() == golden.bytes.size());
  // Bytes that the mask leaves open are not compared here; the next line checks those words for a
  // plausible range instead.
  EXPECT_EQ(MaskedDifferences(file, golden), "");
  for (uint32_t count : OpenWords(file, golden)) EXPECT_TRUE(count >= 1 && count <= 4) << count;
  SystemHeader header;
  VarTable table = {};
  // Parsing into a local table leaves the eternal table as it is and shows that the fixture's own
  // bytes are accepted.
  EXPECT_EQ(LoadSystemImage(reinterpret_cast<const uint8_t *>(golden.bytes.data()), golden.bytes.size(), &header,
                            &table),
            SYSTEM_LOADED);
  EXPECT_EQ(table.count, 7);
  VarTableFree(&table);
}

TEST_F(SystemFile, SeenTableIsWrittenWithoutEternals) {
  // The table exists but has no variables, and the seen table is empty as well.
  VarTableCreate(&EternalTable(), VAR_TABLE_INITIAL);
  WriteSystemFile();
  EXPECT_FALSE(FileExistsAt(kPath));  // nothing worth a file yet
  SeenTableAdd("scene01.dvo");
  // One seen name is enough to make the file worth writing, with a record count of zero.
  WriteSystemFile();
  ForgetSystemFile();
  VarTableFree(&EternalTable());
  ReadSystemFile();
  EXPECT_EQ(SeenTableHas("SCENE01"), 1);
  EXPECT_EQ(EternalTable().count, 0);
}

TEST_F(SystemFile, MissingOrShortFileStartsEmptyWithoutMessage) {
  ReadSystemFile();
  EXPECT_EQ(EternalTable().count, 0);
  EXPECT_TRUE(g_output.empty());
  ForgetSystemFile();
  VarTableFree(&EternalTable());
  MakeFolder("savedata");
  // A file this short is treated like a missing one. The damaged files below are longer than the
  // header, and those do give a message.
  WriteWholeFile(kPath, std::string(100, 'D'));
  ReadSystemFile();
  EXPECT_EQ(EternalTable().count, 0);
  EXPECT_TRUE(g_output.empty());
}

// Each damaged form is refused as a whole: no eternal variable, the debugger text.
TEST_F(SystemFile, DamagedFilesAreRefusedWhole) {
  const std::string g = Golden();
  // Five records of 16 bytes lie between the header and the blob. The offsets below build on this:
  // records + 16 is the "#s" record, and blob + 15 is the float array.
  const size_t records = SYSTEM_HEADER_BYTES, blob = records + 5 * 16;
  // Replaces one 32-bit word in a copy of the good file, so each case has a single fault.
  auto with = [&](size_t at, uint32_t v) {
    std::string s = g;
    memcpy(&s[at], &v, 4);
    return s;
  };
  // Some values sit just past a limit. A string at 96 needs 12 bytes before its text and so ends
  // at 108, beyond the blob's 106. The offset 0xFFFFFFF0 plus 24 would wrap to 8 in 32 bits and
  // look valid. Offset 15 is a real entry, but an array where a string is needed. Byte 14 of the
  // blob is the terminator of "hi".
  std::vector<std::pair<const char *, std::string>> cases = {
      {"cut in the records", g.substr(0, records + 8)},
      {"cut at the blob", g.substr(0, blob)},
      {"cut inside the blob", g.substr(0, g.size() - 1)},
      {"one byte too many", g + "x"},
      {"huge count", with(16, 0x7FFFFFFF)},
      {"negative count", with(16, 0xFFFFFFFF)},
      {"huge blob", with(20, 0x7FFFFFF0)},
      {"bad type", with(records + 16 + 4, 9)},
      {"string outside", with(records + 16 + 8, 5000)},
      {"string near the end", with(records + 16 + 8, 96)},
      {"array outside", with(records + 32 + 8, 0xFFFFFFF0)},
      {"dimension 0", with(blob + 15 + 8, 0)},
      {"huge product", with(blob + 15 + 12, 0x10000)},
      {"element outside", with(blob + 47 + 24, 2000)},
      {"element on an array", with(blob + 47 + 24, 15)},
      {"string size past the blob", with(blob + 79 + 8, 50)},
      {"string size 0", with(blob + 93 + 8, 0)},
      {"unterminated string", [&] { std::string s = g; s[blob + 14] = 'x'; return s; }()},
      {"another magic", [&] { std::string s = g; s[3] = 'X'; return s; }()},
  };
  MakeFolder("savedata");
  for (auto &c : cases) {
    SCOPED_TRACE(c.first);
    SystemHeader header;
    VarTable table = {};
    // Each case is parsed directly first, then read through the file below to check the message
    // and the global table.
    EXPECT_EQ(LoadSystemImage(reinterpret_cast<const uint8_t *>(c.second.data()), c.second.size(), &header, &table),
              SYSTEM_DAMAGED);
    EXPECT_EQ(table.count, 0);
    // Even a refused file leaves a table with room, ready for new variables.
    EXPECT_GE(table.capacity, VAR_TABLE_INITIAL);
    VarTableFree(&table);
    // Strings and arrays built before the damage was met must have been released.
    EXPECT_EQ(LiveObjects(), 0);

    ForgetSystemFile();
    VarTableFree(&EternalTable());
    g_output.clear();
    ASSERT_TRUE(WriteWholeFile(kPath, c.second));
    ReadSystemFile();
    EXPECT_EQ(EternalTable().count, 0);
    ASSERT_EQ(g_output.size(), 1u);
    EXPECT_EQ(g_output[0], "エターナルフラグの読み込みに失敗しました");
  }
  // The whole file parses, so the corpus above is damaged only where it says.
  SystemHeader header;
  VarTable table = {};
  EXPECT_EQ(LoadSystemImage(reinterpret_cast<const uint8_t *>(g.data()), g.size(), &header, &table), SYSTEM_LOADED);
  VarTableFree(&table);
}

TEST_F(SystemFile, FailingWriteKeepsTheOldFile) {
  MakeEternals();
  WriteSystemFile();
  const std::string old = ::ReadWholeFile(kPath);
  ASSERT_FALSE(old.empty());
  // The value differs from the saved one, so a write that got through would change the file.
  SetWordInt(Slot(0)->value, 99);
  // The first, second and third write fail in turn, so an error is tried at several stages of the
  // file.
  for (int allowed = 0; allowed < 3; ++allowed) {
    g_writesLeft = allowed;
    WriteSystemFile();
    EXPECT_TRUE(::ReadWholeFile(kPath) == old) << allowed;
    EXPECT_FALSE(FileExistsAt(std::string(kPath) + ".tmp"));
  }
  g_writesLeft = -1;
  WriteSystemFile();
  // With the limit lifted the same state is saved, which shows that the failures above came from
  // the counter.
  EXPECT_FALSE(::ReadWholeFile(kPath) == old);
}

TEST_F(SystemFile, DisabledLoadSaveWritesNothing) {
  MakeEternals();
  SaveHostRecord().loadSaveDisabled = [] { return int32_t(1); };
  WriteSystemFile();
  EXPECT_FALSE(FileExistsAt(kPath));
}

TEST_F(SystemFile, SeenTableNames) {
  EXPECT_EQ(SeenTableHas("cg01"), 0);
  EXPECT_EQ(SeenTableAdd("cg01.png"), 0);
  EXPECT_EQ(SeenTableAdd("CG01"), 0);  // the same entry
  // The second name found the first entry, so the next one is still free; zero marks a free entry.
  EXPECT_EQ(SystemFileHeader().seen[1], 0u);
  EXPECT_EQ(SeenTableHas("cg01.bmp"), 1);
  EXPECT_EQ(SeenTableHas("Cg01"), 1);
  EXPECT_EQ(SeenTableHas("cg02"), 0);
  EXPECT_EQ(SeenKey("a.b.c"), Crc32String("a"));
  // Every entry but the first gets a nonzero filler, which leaves no free one.
  for (int k = 1; k < SEEN_ENTRIES; ++k) SystemFileHeader().seen[k] = uint32_t(k);
  EXPECT_EQ(SeenTableAdd("full"), -1);
  EXPECT_EQ(SeenTableHas("full"), 0);
  EXPECT_EQ(SeenTableAdd("cg01"), 0);  // found before the table is full
}

}  // namespace
