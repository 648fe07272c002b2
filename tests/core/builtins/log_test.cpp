// debugout: the log entry byte for byte (the date and time by pattern) for a call two
// frames deep, script text that looks like a format, texts and call stacks longer
// than an entry, and nothing at all in product mode.
#include <gtest/gtest.h>

#include <ctype.h>
#include <stdio.h>

#include <string>

#include "core/builtins/builtins.h"
#include "core/interp/debug_log.h"
#include "core/interp/diag_mode.h"
#include "tests/core/interp_support/interp_env.h"
#include "tests/support/test_files.h"

namespace {

#ifdef _WIN32
const std::string kNl = "\r\n";  // the log is written in text mode
#else
const std::string kNl = "\n";
#endif

std::string Lines(std::string text) {  // "\n" as the log writes it
  std::string out;
  for (char c : text) out += c == '\n' ? kNl : std::string(1, c);
  return out;
}

class DebugLog : public InterpTest {
 protected:
  void SetUp() override {
    InterpTest::SetUp();
    RegisterDiagnosticBuiltins();
    RegisterArrayBuiltins();
    SetDebugLogFolder("");
    remove(DebugLogPath());
  }
  void Run(const char *function) {
    if (function) StartAt(0, "START", function);
    else StartMain("START");
    RunAll(10);
  }
  // The one entry of the log without its "yymmdd_hhmm " stamp.
  std::string Entry() {
    std::string log = ReadWholeFile(DebugLogPath());
    if (log.size() < 12) return "<no entry>";
    for (int k = 0; k < 11; ++k)
      if (k == 6 ? log[k] != '_' : !isdigit(uint8_t(log[k]))) return "<bad stamp> " + log;
    if (log[11] != ' ') return "<bad stamp> " + log;
    return log.substr(12);
  }
};

TEST_F(DebugLog, TraceNamesEveryFrameFromTheInnermost) {
  Run(nullptr);
  EXPECT_EQ(Entry(), Lines("1 2.500000 abc \nstart.dvs(12)\nstart.dvs(3)\n-------------------\n"));
}

TEST_F(DebugLog, ScriptTextIsWrittenAsItStands) {
  Run("$percent@GLOBAL");
  // Upper-case ".DVO" in a string stays; every ".dvo" becomes ".dvs", in strings too.
  EXPECT_EQ(Entry(), Lines("%s%d .DVO a.dvs [INT_ARRAY] [STRING_ARRAY] [FIXED_ARRAY] \nstart.dvs(7)\n-------------------\n"));
}

TEST_F(DebugLog, AnEntryHoldsAtMost2047BytesOfText) {
  Run("$long@GLOBAL");
  EXPECT_EQ(Entry(), std::string(2047, 'x') + kNl);
  remove(DebugLogPath());
  // 250 nested calls: the trace is cut after its first 2047 bytes.
  Run("$deep@GLOBAL");
  std::string full = "d ";
  for (int k = 0; k < 250; ++k) full += "\nstart.dvs(30)";
  full += "\nstart.dvs(20)\n-------------------";
  EXPECT_EQ(Entry(), Lines(full.substr(0, 2047)) + kNl);
}

TEST_F(DebugLog, ProductModeWritesNothing) {
  ForceDiagMode(1);
  Run(nullptr);
  EXPECT_FALSE(FileExistsAt(DebugLogPath()));
}

}  // namespace
