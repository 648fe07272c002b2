// The history log: appending and cutting, page and click navigation, the drop of the
// last page, and damaged logs as a save file could restore them.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "graphics/history_log.h"

namespace {

// Appends "\w" style records from a compact list: "\\x" is a command, else a text.
std::vector<int32_t> Build(const std::vector<std::string> &records) {
  HistClear();
  for (const std::string &r : records) {
    if (r[0] == '\\') HistAppendCommand(r.c_str() + 1);
    else HistAppendText(r.c_str());
  }
  // The start of every record, oldest first.
  std::vector<int32_t> starts;
  HistRecord rec;
  for (int32_t p = HISTORY_BYTES; HistRecordBefore(p, &rec); p = rec.start) starts.insert(starts.begin(), rec.start);
  return starts;
}

TEST(History, EmptyLogHasOnePositionAndStepsToTheEnd) {
  HistClear();
  EXPECT_EQ(HistCountPositions(HIST_PAGE), 1);
  EXPECT_EQ(HistCountPositions(HIST_CLICK), 1);
  EXPECT_EQ(HistPrevPos(-1), HISTORY_BYTES);
  EXPECT_EQ(HistNextPos(-1), HISTORY_BYTES);
  EXPECT_EQ(HistClickPosition(3), HISTORY_BYTES);
}

TEST(History, RecordsArePackedAgainstTheEndWithTheirLengths) {
  std::vector<int32_t> at = Build({"\\w", "abc"});
  ASSERT_EQ(at.size(), 2u);
  const uint8_t *log = MessageLogBuffer();
  EXPECT_EQ(at[1], HISTORY_BYTES - 6);
  EXPECT_EQ(at[0], HISTORY_BYTES - 6 - 5);
  EXPECT_EQ(0, memcmp(log + at[0], "\\w\0\x05\0abc\0\x06\0", 11));
}

TEST(History, ClickPositionsFollowPausesAndPageStartsAreWipes) {
  // \w, a text, \p, \n, a text, \p
  std::vector<int32_t> at = Build({"\\w", "one", "\\p", "\\n", "two", "\\p"});
  ASSERT_EQ(at.size(), 6u);
  SetHistGranularity(HIST_CLICK);
  EXPECT_TRUE(IsHistBoundary(at[0]));
  EXPECT_TRUE(IsHistBoundary(at[3]));  // the \n after \p
  EXPECT_FALSE(IsHistBoundary(at[2]));
  SetHistGranularity(HIST_PAGE);
  EXPECT_TRUE(IsHistBoundary(at[0]));
  EXPECT_FALSE(IsHistBoundary(at[3]));

  EXPECT_EQ(HistPrevPos(-2), at[3]);
  EXPECT_EQ(HistPrevPos(at[3]), at[0]);  // still click granularity
  EXPECT_EQ(HistPrevPos(at[0]), at[0]);  // nothing before: the position itself
  EXPECT_EQ(HistNextPos(at[0]), at[3]);
  EXPECT_EQ(HistNextPos(at[3]), at[3]);  // no boundary ahead
  EXPECT_EQ(HistPrevPos(-1), at[0]);
  EXPECT_EQ(HistNextPos(at[0]), at[0]);  // page granularity: no further wipe
  EXPECT_EQ(HistCountPositions(HIST_PAGE), 1);
  EXPECT_EQ(HistCountPositions(HIST_CLICK), 2);
  EXPECT_EQ(HistClickPosition(1), at[3]);
  EXPECT_EQ(HistClickPosition(2), at[0]);
  EXPECT_EQ(HistClickPosition(9), at[0]);
}

TEST(History, NextPassesBoundariesWithOnlyCommandsBetween) {
  std::vector<int32_t> at = Build({"\\w", "a", "\\w", "\\c0x000000000xffffffff", "\\w", "b", "\\w", "c"});
  SetHistGranularity(HIST_PAGE);
  EXPECT_EQ(HistNextPos(at[0]), at[4]);  // \w \c \w: the last of the run
  EXPECT_EQ(HistNextPos(at[4]), at[6]);
  EXPECT_EQ(HistCountPositions(HIST_PAGE), 3);
}

TEST(History, FullLogDropsTheOldestBytesAndLongRecordsAreCut) {
  HistClear();
  for (int k = 0; k < 5000; ++k) {
    HistAppendCommand("w");
    HistAppendText("some message text");
  }
  int32_t count = 0, p = HISTORY_BYTES;
  HistRecord r;
  while (HistRecordBefore(p, &r)) {
    ++count;
    p = r.start;
    ASSERT_GE(p, 0);
  }
  EXPECT_GT(count, 3000);
  EXPECT_LT(p, 23);  // the walk ends at the cut-off front
  EXPECT_GT(HistCountPositions(HIST_PAGE), 1000);

  std::string huge(50000, 'x');
  HistAppendText(huge.c_str());
  ASSERT_TRUE(HistRecordBefore(HISTORY_BYTES, &r));
  EXPECT_EQ(r.start, 0);
  EXPECT_EQ(strlen(r.text), size_t(HISTORY_BYTES - 3));
  std::string cmd = "x" + std::string(50000, 'y');
  HistAppendCommand(cmd.c_str());
  ASSERT_TRUE(HistRecordBefore(HISTORY_BYTES, &r));
  EXPECT_EQ(r.start, 0);
  EXPECT_TRUE(r.command);
  // A cut double-byte character is not split.
  std::string wide;
  for (int k = 0; k < 20001; ++k) wide += "\x82\xA0";
  HistAppendText(wide.c_str());
  ASSERT_TRUE(HistRecordBefore(HISTORY_BYTES, &r));
  EXPECT_EQ(strlen(r.text), size_t(HISTORY_BYTES - 4));
}

TEST(History, TextNeverBeginsWithABackslash) {
  std::vector<int32_t> at = Build({"\\w"});
  HistAppendText("\\n is text");
  HistAppendCommand("p");
  at.push_back(HISTORY_BYTES - 5 - 14);  // after the \p: two bytes of yen sign, 9 of text, 3
  HistRecord r;
  ASSERT_TRUE(HistRecordAt(at[1], &r));
  EXPECT_FALSE(r.command);
  EXPECT_STREQ(r.text, "\x81\x8Fn is text");
  SetHistGranularity(HIST_CLICK);
  EXPECT_FALSE(IsHistBoundary(at[1]));
}

TEST(History, DropLastRemovesTheNewestPages) {
  std::vector<int32_t> at = Build({"\\w", "one", "\\w", "two", "\\w", "three"});
  HistDropLast();
  std::vector<int32_t> left;
  std::vector<std::string> texts;
  HistRecord r;
  for (int32_t p = HISTORY_BYTES; HistRecordBefore(p, &r); p = r.start) texts.insert(texts.begin(), r.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"w", "one", "w"}));
  EXPECT_EQ(MessageLogBuffer()[0], 0);
  Build({"\\w", "only"});
  HistDropLast();  // without a page start two steps back nothing changes
  EXPECT_EQ(HistCountPositions(HIST_PAGE), 1);
  HistRecord last;
  ASSERT_TRUE(HistRecordBefore(HISTORY_BYTES, &last));
  EXPECT_STREQ(last.text, "only");
}

TEST(History, DamagedLogsEndWalksInsideTheBuffer) {
  uint8_t *log = MessageLogBuffer();
  HistRecord r;
  struct Case {
    const char *what;
    std::vector<uint8_t> tail;
  };
  const Case cases[] = {
      {"length past the start", {'a', 0, 0xFF, 0xFF}},
      {"length shorter than 3", {'a', 0, 2, 0}},
      {"no zero before the length", {'a', 'b', 3, 0}},
      {"an earlier zero inside", {'\\', 0, 'w', 0, 5, 0}},
      {"zero length", {0, 0}},
  };
  for (const Case &c : cases) {
    HistClear();
    memcpy(log + HISTORY_BYTES - c.tail.size(), c.tail.data(), c.tail.size());
    EXPECT_FALSE(HistRecordBefore(HISTORY_BYTES, &r)) << c.what;
    EXPECT_EQ(HistPrevPos(-1), HISTORY_BYTES) << c.what;
    EXPECT_EQ(HistCountPositions(HIST_CLICK), 1) << c.what;
  }
  // Positions from scripts are clamped; a position inside a record is not a start.
  std::vector<int32_t> at = Build({"\\w", "one", "\\p", "\\n", "two"});
  SetHistGranularity(HIST_CLICK);
  EXPECT_EQ(HistPrevPos(-77), 0);
  EXPECT_EQ(HistPrevPos(1 << 30), at[3]);
  EXPECT_EQ(HistNextPos(at[1] + 1), at[1] + 1);
  EXPECT_FALSE(HistRecordAt(at[1] + 1, &r));
  EXPECT_FALSE(HistRecordAt(-5, &r));
  EXPECT_FALSE(HistRecordAt(HISTORY_BYTES, &r));
  // Noise everywhere: every answer stays a position.
  for (int seed = 1; seed < 40; ++seed) {
    uint32_t x = uint32_t(seed) * 2654435761u;
    for (int k = 0; k < HISTORY_BYTES; ++k) {
      x = x * 1103515245u + 12345u;
      log[k] = uint8_t(x >> 24) % 6 == 0 ? 0 : uint8_t(x >> 16) % 8;
    }
    for (int32_t p : {-2, -1, 0, 5, 39999, 40000}) {
      const int32_t a = HistPrevPos(p), b = HistNextPos(p);
      ASSERT_TRUE(a >= 0 && a <= HISTORY_BYTES && b >= 0 && b <= HISTORY_BYTES);
    }
    HistDropLast();
  }
}

}  // namespace
