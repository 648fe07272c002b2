// Object file checks, object names, the mode flag and the debug log format.
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "core/util/byte_cursor.h"
#include "core/datafs/datafile.h"
#include "core/interp/debug_log.h"
#include "core/interp/diag_mode.h"
#include "core/interp/script_object.h"
#include "tests/support/test_files.h"

namespace {

// Builds object files as byte strings for the parser, then checks name making, the mode flag and
// the debug log. U32 and Object lay out the fields in file order, which lets a broken case change
// one field or cut a good file at a chosen byte. The mode and log tests change state that outlives
// them, so they finish by setting development mode, and the log test also clears its folder.
std::string U32(uint32_t v) {
  std::string s(4, '\0');
  StoreU32(&s[0], v);
  return s;
}

// magic, entry, lines, count, table, code size, code.
std::string Object(const char *magic, int32_t entry, uint32_t count, const std::string &table, uint32_t codeSize,
                   const std::string &code) {
  // Takes exactly 16 bytes, so the closing zero of a 15-character magic is part of the file. A
  // 16-character magic leaves no room for that zero.
  std::string out(magic, 16);
  return out + U32(uint32_t(entry)) + U32(3) + U32(count) + table + U32(codeSize) + code;
}

const char kMagic[16] = "DorvakObjV1.000";

TEST(ObjectFiles, SoundFilesParse) {
  ObjectImage img;
  // Entry -1 means that the object has no entry point; it is valid even with no code at all.
  std::string empty = Object(kMagic, -1, 0, "", 0, "");
  EXPECT_EQ(ParseObjectImage(reinterpret_cast<const uint8_t *>(empty.data()), empty.size(), &img), 1);
  EXPECT_EQ(img.codeSize, 0u);
  std::string one = Object(kMagic, 2, 1, U32(0xAABBCCDD) + U32(0), 4, "\x2B\x08\x2B\x08") + "trailing bytes";
  ASSERT_EQ(ParseObjectImage(reinterpret_cast<const uint8_t *>(one.data()), one.size(), &img), 1);
  EXPECT_EQ(img.entry, 2);
  EXPECT_EQ(img.lineCount, 3u);
  EXPECT_EQ(img.functionCount, 1u);
  EXPECT_EQ(LoadU32(img.table), 0xAABBCCDDu);
}

TEST(ObjectFiles, BrokenHeadersAreRefused) {
  std::string code = "\x2B\x08\x2B\x08";
  std::string fn = U32(1) + U32(0);
  // The good file has 44 bytes: magic at 0, entry at 16, lines at 20, count at 24, the 8-byte
  // table row at 28, code size at 36 and code at 40. A cut at 26 therefore falls inside the count,
  // at 30 inside the table, and at 36 just before the code size.
  std::string good = Object(kMagic, 0, 1, fn, 4, code);
  // Sizes must be checked without wrapping: 0x20000001 rows of 8 bytes give 8 in 32 bits, the size
  // of the one real row. Offsets must be below the code size, so 4 is refused for 4 bytes of code.
  struct Case {
    const char *what;
    std::string bytes;
  } cases[] = {
      {"no bytes", ""},
      {"cut inside the magic", good.substr(0, 10)},
      {"cut inside the header", good.substr(0, 26)},
      {"unknown magic", Object("DorvakObjV9.000", 0, 1, fn, 4, code)},
      {"magic without its zero", Object("DorvakObjV1.000!", 0, 1, fn, 4, code)},
      {"scrambled code", Object("DorvakObjX1.000", 0, 1, fn, 4, code)},
      {"function count past the end", Object(kMagic, 0, 2, fn, 4, code)},
      {"huge function count", Object(kMagic, 0, 0x20000000u, fn, 4, code)},
      {"count that wraps 32 bits", Object(kMagic, 0, 0x20000001u, fn, 4, code)},
      {"cut inside the table", good.substr(0, 30)},
      {"no code size", good.substr(0, 36)},
      {"code size past the end", Object(kMagic, 0, 1, fn, 5, code)},
      {"code size near 4 GB", Object(kMagic, 0, 1, fn, 0xFFFFFFFFu, code)},
      {"entry past the code", Object(kMagic, 4, 1, fn, 4, code)},
      {"negative entry", Object(kMagic, -2, 1, fn, 4, code)},
      {"function past the code", Object(kMagic, 0, 1, U32(1) + U32(4), 4, code)},
      {"function at 4 GB", Object(kMagic, 0, 1, U32(1) + U32(0xFFFFFFFFu), 4, code)},
  };
  for (const Case &c : cases) {
    ObjectImage img;
    EXPECT_EQ(ParseObjectImage(reinterpret_cast<const uint8_t *>(c.bytes.data()), c.bytes.size(), &img), 0) << c.what;
  }
}

TEST(ObjectFiles, NamesAreUpperCasedBaseNames) {
  struct Case {
    const char *given, *expected;
  } cases[] = {
      {"start", "START.DVO"},
      {"Scene01.dvs", "SCENE01.DVO"},
      {"scene01", "SCENE01.DVO"},
      {"C:\\game\\sub/lib.dvo", "LIB.DVO"},
      {"d:x.y.z", "X.Y.DVO"},
      {"", ".DVO"},
      // Trail bytes are never case-folded: ソ ends in 0x5C ("\"), ヂ in 0x61 ("a").
      {"ソヂa.txt", "ソヂA.DVO"},
  };
  // The folder part ends at the last backslash, slash or colon, and the last dot starts the
  // extension that is replaced: d:x.y.z leaves x.y.
  for (const Case &c : cases) {
    char out[128];
    EXPECT_EQ(MakeObjectName(c.given, out), 1) << c.given;
    EXPECT_STREQ(out, c.expected) << c.given;
  }
  std::string longName(200, 'a');
  char out[128];
  // A name that is too long returns 0 but still fills the buffer: 123 characters, the 4 of the
  // extension and the closing zero.
  EXPECT_EQ(MakeObjectName(longName.c_str(), out), 0);
  EXPECT_EQ(strlen(out), 127u);
  std::string wide;
  for (int k = 0; k < 70; ++k) wide += "あ";  // a cut never splits a character
  EXPECT_EQ(MakeObjectName(wide.c_str(), out), 0);
  // 123 bytes are free before the extension; 61 two-byte characters take 122, and the odd byte
  // stays unused.
  EXPECT_EQ(strlen(out), 122u + 4u);
}

TEST(DiagMode, LastDecidingGroupWins) {
  struct Case {
    std::vector<int> mounts;
    int product;
  } cases[] = {
      {{GROUP_FOLDER, GROUP_ARCHIVE}, 0},
      {{GROUP_FOLDER, GROUP_ARCHIVE_V3}, 1},
      {{GROUP_ARCHIVE_V3, GROUP_MISSING, GROUP_FOLDER}, 0},
      {{GROUP_MISSING, GROUP_ARCHIVE}, 1},
  };
  for (const Case &c : cases) {
    // -2 stands for undecided. A missing group does not decide, and an archive does not overturn a
    // folder before it; 2 is passed in at the end only if the value is still -2.
    SetDiagMode(-2);
    for (int m : c.mounts) SetDiagMode(m);
    if (GetDiagMode() == -2) SetDiagMode(2);
    EXPECT_EQ(IsProductMode(), c.product);
  }
  ForceDiagMode(0);
}

TEST(DebugLog, EntriesAreStampedLinesAndProductModeWritesNothing) {
  MakeFolder("logs");
  SetDebugLogFolder("logs");
  // A log left by an earlier run would shift the offsets checked below.
  remove(DebugLogPath());
  ForceDiagMode(0);
  DebugOutLog("first 100%");
  DebugOutLog("second\nline");
  ForceDiagMode(1);
  DebugOutLog("not written");
  ForceDiagMode(0);
  // Read before the folder is cleared, because the path is asked for again here.
  std::string log = ReadWholeFile(DebugLogPath());
  SetDebugLogFolder("");
  std::string eol = log.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  ASSERT_GE(log.size(), 12u);
  // The stamp has 11 characters: six digits, an underscore and four more that are not checked.
  for (int k = 0; k < 6; ++k) EXPECT_TRUE(isdigit(uint8_t(log[k]))) << log;
  EXPECT_EQ(log[6], '_');
  EXPECT_EQ(log.substr(11, 11 + eol.size()), " first 100%" + eol);  // 11 characters and the line end
  size_t second = log.find(eol) + eol.size();
  // A line break inside an entry gets the file's line end but no second stamp. Comparing up to the
  // end of the log also shows that the product mode entry is absent.
  EXPECT_EQ(log.substr(second + 11), " second" + eol + "line" + eol);
}

}  // namespace
