// Scripted box answerer for test programs and the command-line tools: each box is
// written as one line "BOX <kind>: <text>" (UTF-8) to standard error, remembered, and
// answered with the next word of the answer list (retry, cancel, ok, yes, no), then
// with the box's default button. After the limit of boxes the process exits with 3.
#pragma once
#include <string>
#include <vector>

struct BoxLogEntry {
  std::string kind;
  std::string text;     // as shown (Shift_JIS)
  std::string caption;  // as shown (Shift_JIS)
  unsigned type;
};

void BoxScriptInstall(const char *answers, int limit = 100);  // comma-separated answers
void BoxScriptSetAnswers(const char *answers);
std::vector<BoxLogEntry> &BoxScriptLog();
void BoxScriptClear();
std::string SjisToUtf8(const std::string &sjis);
std::string Utf8ToSjis(const std::string &utf8);
