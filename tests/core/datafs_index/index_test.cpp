// The archive index reader on arcpack's archives of every version and every damaged
// variant, on hand-made indexes whose ends only 64-bit arithmetic gets right, and the
// binary searches over unsigned keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/datafs/arc_names.h"
#include "core/datafs/archive_index.h"
#include "core/util/byte_cursor.h"
#include "core/util/crc.h"
#include "core/util/sjis.h"
#include "tests/support/test_files.h"

namespace {

// Takes archive bytes through header, index size and index parsing, then looks names up by their
// hashed keys in the resulting table. Versions 1 and 2 fill the table with 32-bit keys and version
// 3 the one with 64-bit keys, so a lookup must pick table, hash and search by version. Good
// archives are checked down to the member bytes, and damaged or hand-made ones must fail in one of
// the stages. The last test calls the searches directly on tables built in memory.
struct Parsed {
  int version = -1;
  ArcHeader header = {};
  std::vector<ArcEntry32> e32;
  std::vector<ArcEntry64> e64;
};

// The stages the data file system runs on an archive file: header, index size against
// the file size, then the index itself. 0 when the archive can be served.
int ParseArchive(const std::string &file, Parsed *p) {
  // A file shorter than a header is passed with its real length, so the parser is not told of
  // bytes that do not exist.
  p->version = ParseArcHeader(file.data(), std::min<size_t>(file.size(), ARC_HEADER_SIZE), &p->header);
  size_t bytes = 0;
  if (p->version < 0 || ArcIndexBytes(p->version, p->header.count, file.size(), &bytes) != 0) return -1;
  // Sized only after the index size has been checked against the file, so a huge count in a
  // damaged header never becomes a huge allocation. The table not used by this version stays
  // empty.
  p->e32.assign(p->version == 3 ? 0 : p->header.count, ArcEntry32());
  p->e64.assign(p->version == 3 ? p->header.count : 0, ArcEntry64());
  // Cannot wrap below zero: a file smaller than a header has already returned -1 above.
  size_t have = file.size() - ARC_HEADER_SIZE;
  return ParseArcIndex(p->version, p->header.count, file.data() + ARC_HEADER_SIZE, have < bytes ? have : bytes,
                       file.size(), p->e32.data(), p->e64.data());
}

struct Member {
  std::string name, content;
};

// Reads one member per line as name, tab, content: "a.png<TAB>xyz" gives "a.png" and "xyz". A
// member is stored only when its newline is reached, so a last line without one would be dropped.
std::vector<Member> Members() {
  std::vector<Member> out;
  std::string text = ReadWholeFile("members.txt"), line;
  for (char c : text) {
    if (c != '\n') { line += c; continue; }
    size_t tab = line.find('\t');
    out.push_back(Member{line.substr(0, tab), line.substr(tab + 1)});
    line.clear();
  }
  return out;
}

TEST(ArcIndex, ServesEveryMemberOfEachVersion) {
  std::vector<Member> members = Members();
  ASSERT_EQ(members.size(), 64u);
  for (int version = 1; version <= 3; ++version) {
    SCOPED_TRACE(version);
    std::string file = ReadWholeFile("good_v" + std::to_string(version) + ".arc");
    Parsed p;
    ASSERT_EQ(ParseArchive(file, &p), 0);
    EXPECT_EQ(p.version, version);
    EXPECT_EQ(p.header.count, members.size());
    // Taken by value, because the name is changed in place below and the list must keep its own
    // spelling.
    for (Member m : members) {
      SjisToUpper(&m.name[0]);  // ask in upper case: the key is lower-cased as the packer did
      char key[ARC_KEY_TEXT];
      DataKeyText(m.name.c_str(), key, sizeof key);
      uint32_t offset = 0, size = 0;
      int i = version == 3 ? FindArcEntry64(p.e64.data(), p.header.count, Crc64String(key))
                           : FindArcEntry32(p.e32.data(), p.header.count, Crc32String(key));
      ASSERT_GE(i, 0) << m.name;
      offset = version == 3 ? p.e64[i].offset : p.e32[i].offset;
      size = version == 3 ? p.e64[i].size : p.e32[i].size;
      // Added in 64 bits so that a wrapped sum cannot pass; substr would quietly shorten a range
      // that runs past the end.
      ASSERT_LE(uint64_t(offset) + size, file.size());
      EXPECT_EQ(file.substr(offset, size), m.content) << m.name;
    }
    if (version == 3) EXPECT_EQ(FindArcEntry64(p.e64.data(), p.header.count, Crc64String("absent.png")), -1);
    else EXPECT_EQ(FindArcEntry32(p.e32.data(), p.header.count, Crc32String("absent.png")), -1);
  }
}

TEST(ArcIndex, RejectsEveryDamagedVariant) {
  const char *kinds[] = {"magic",     "short-header", "short-index", "empty", "unsorted",
                         "extra-byte", "missing-byte", "huge-count", "decreasing"};
  for (int version = 1; version <= 3; ++version)
    for (const char *kind : kinds) {
      if (std::string(kind) == "decreasing" && version != 1) continue;
      std::string name = "brk_v" + std::to_string(version) + "_" + kind + ".arc";
      std::string file = ReadWholeFile(name);
      // An empty string would also parse to -1, so without this check an unreadable fixture would
      // count as a rejected archive.
      ASSERT_FALSE(file.empty()) << name;
      Parsed p;
      EXPECT_EQ(ParseArchive(file, &p), -1) << name;
    }
}

// The text is 15 characters and the added NUL makes 16, which puts the count at offset 16. The
// resize fills the rest with zeros and must come before the count is stored.
std::string Header(int version, uint32_t count) {
  std::string h = "DorvakArcV" + std::to_string(version) + ".000";
  h.push_back('\0');
  h.resize(ARC_HEADER_SIZE);
  StoreU32(&h[16], count);
  return h;
}

void PutU32(std::string &s, uint32_t v) {
  char b[4];
  StoreU32(b, v);
  s.append(b, 4);
}

TEST(ArcIndex, EndsAreComputedIn64Bits) {
  // Offset 0xFFFFFFFF with size fileSize + 1 ends at fileSize in 32-bit arithmetic.
  for (int version = 2; version <= 3; ++version) {
    SCOPED_TRACE(version);
    // Key, offset and size take 4 bytes each in version 2; version 3 has an 8-byte key, hence 16.
    uint32_t entry = version == 2 ? 12 : 16;
    uint32_t fileSize = ARC_HEADER_SIZE + 2 * entry + 4;
    std::string file = Header(version, 2);
    // Keys 1 and 2 ascend and the first entry covers exactly the four bytes of "data", so only the
    // second entry's end can cause the rejection. In 32 bits, 0xFFFFFFFF + fileSize + 1 wraps to
    // fileSize and would look valid.
    for (int i = 0; i < 2; ++i) {
      PutU32(file, uint32_t(i + 1));
      if (version == 3) PutU32(file, 0);
      PutU32(file, i == 0 ? fileSize - 4 : 0xFFFFFFFFu);
      PutU32(file, i == 0 ? 4 : fileSize + 1);
    }
    file += "data";
    ASSERT_EQ(file.size(), fileSize);
    Parsed p;
    EXPECT_EQ(ParseArchive(file, &p), -1);
  }
  // Counts whose index size only fits when it wraps.
  size_t bytes = 0;
  // 0x10000001 entries of 16 bytes make 0x100000010, which wraps to just 16 in 32 bits.
  EXPECT_EQ(ArcIndexBytes(3, 0x10000001u, 100, &bytes), -1);
  EXPECT_EQ(ArcIndexBytes(1, 0xFFFFFFFFu, 100, &bytes), -1);
  // One version 2 entry needs 12 bytes after the header: 11 is one short, 12 is an exact fit.
  EXPECT_EQ(ArcIndexBytes(2, 1, ARC_HEADER_SIZE + 11, &bytes), -1);
  EXPECT_EQ(ArcIndexBytes(2, 1, ARC_HEADER_SIZE + 12, &bytes), 0);
  EXPECT_EQ(bytes, 12u);
  EXPECT_EQ(ArcIndexBytes(1, 1, 10, &bytes), -1);  // smaller than a header
}

TEST(ArcIndex, BinarySearchOverUnsignedKeys) {
  std::vector<ArcEntry32> t32;
  std::vector<ArcEntry64> t64;
  for (uint32_t i = 0; i < 1000; ++i) {
    // The step keeps i * 4294967 below 2^32 up to i = 998 (4286377066), so keys ascend without
    // wrapping. From i = 501 on they are above 0x7FFFFFFF, where a signed comparison would
    // misorder them.
    uint32_t k = i == 999 ? 0xFFFFFFFFu : i * 4294967u;  // spans the sign bit
    t32.push_back(ArcEntry32{k, i, 0});
    t64.push_back(ArcEntry64{(uint64_t(k) << 32) | 7, i, 0});
  }
  for (uint32_t n : {1u, 2u, 999u, 1000u})
    for (uint32_t i = 0; i < n; ++i) {
      ASSERT_EQ(FindArcEntry32(t32.data(), n, t32[i].key), int(i));
      ASSERT_EQ(FindArcEntry64(t64.data(), n, t64[i].key), int(i));
      // Neighbouring keys lie millions apart, so flipping the lowest bit gives a key that no entry
      // holds.
      ASSERT_EQ(FindArcEntry32(t32.data(), n, t32[i].key ^ 1), -1);
      ASSERT_EQ(FindArcEntry64(t64.data(), n, t64[i].key ^ 1), -1);
    }
  // The first entry's key is 0, so this finds nothing only because the count of 0 is respected.
  EXPECT_EQ(FindArcEntry32(t32.data(), 0, 0), -1);
  EXPECT_EQ(FindArcEntry32(nullptr, 5, 0), -1);
  EXPECT_EQ(FindArcEntry64(nullptr, 5, 0), -1);
}

}  // namespace
