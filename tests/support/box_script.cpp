// The scripted answerer behind BoxScriptInstall.
#include "tests/support/box_script.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <deque>

#include "core/platform/box_seam.h"
#include "core/platform/code_page.h"
#include "core/platform/process_exit.h"

// Stands in for the user at every box: Answer, registered by BoxScriptInstall, logs the request,
// echoes it to standard error, then takes the front word of the queue or, once that is empty,
// works out the default button. Queue, log, limit and count are shared by the whole process, so
// one test's leftovers reach the next unless they are reset.
static std::deque<std::string> g_answers;
static std::vector<BoxLogEntry> g_log;
static int g_limit = 100;
static int g_count;

std::string SjisToUtf8(const std::string &sjis) { return CodePageToUtf8(sjis); }
std::string Utf8ToSjis(const std::string &utf8) { return Utf8ToCodePage(utf8); }

static intptr_t DefaultAnswer(unsigned type) {
  if (type == 0) return BOX_IDOK;  // a dialog: OK
  switch (type & BOX_TYPEMASK) {
    case BOX_RETRYCANCEL: return (type & BOX_DEFMASK) == BOX_DEFBUTTON2 ? BOX_IDCANCEL : BOX_IDRETRY;
    case BOX_YESNO: return (type & BOX_DEFMASK) == BOX_DEFBUTTON2 ? BOX_IDNO : BOX_IDYES;
    case BOX_OKCANCEL: return (type & BOX_DEFMASK) == BOX_DEFBUTTON2 ? BOX_IDCANCEL : BOX_IDOK;
    default: return BOX_IDOK;
  }
}

static intptr_t Answer(const BoxRequest &r) {
  g_log.push_back(BoxLogEntry{r.kind, r.text ? r.text : "", r.caption ? r.caption : "", r.type});
  fprintf(stderr, "BOX %s: %s\n", r.kind, SjisToUtf8(r.text ? r.text : "").c_str());
  fflush(stderr);
  // The count rises before the test, so with a limit of 100 the 100th box is still answered and
  // the 101st, already logged and echoed, ends the process.
  if (++g_count > g_limit) {
    fprintf(stderr, "too many boxes\n");
    fflush(stderr);
    EndProcessNow(3);
  }
  if (g_answers.empty()) return DefaultAnswer(r.type);
  std::string a = g_answers.front();
  g_answers.pop_front();
  if (a == "retry") return BOX_IDRETRY;
  if (a == "cancel") return BOX_IDCANCEL;
  if (a == "yes") return BOX_IDYES;
  if (a == "no") return BOX_IDNO;
  if (a == "ok") return BOX_IDOK;
  return atoi(a.c_str());  // a number answers a dialog with that result
}

void BoxScriptSetAnswers(const char *answers) {
  g_answers.clear();
  if (!answers) return;
  std::string s(answers), cur;
  for (char c : s) {
    // Empty words are dropped, so "ok,,no" queues two answers; spaces are kept, so " no" would not
    // match "no".
    if (c == ',') { if (!cur.empty()) g_answers.push_back(cur); cur.clear(); }
    else cur += c;
  }
  if (!cur.empty()) g_answers.push_back(cur);
}

void BoxScriptInstall(const char *answers, int limit) {
  BoxScriptSetAnswers(answers);
  g_limit = limit;
  g_count = 0;
  SetBoxAnswerer(Answer);
}

std::vector<BoxLogEntry> &BoxScriptLog() { return g_log; }
// Unused answers and the limit stay in force; only the log and the count start afresh.
void BoxScriptClear() { g_log.clear(); g_count = 0; }
