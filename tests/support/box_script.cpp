// The scripted answerer behind BoxScriptInstall.
#include "tests/support/box_script.h"

#include <stdio.h>
#include <string.h>

#include <deque>

#include "core/platform/box_seam.h"

static std::deque<std::string> g_answers;
static std::vector<BoxLogEntry> g_log;
static int g_limit = 100;
static int g_count;

static std::string Convert(const std::string &in, UINT from, UINT to) {
  if (in.empty()) return in;
  int wn = MultiByteToWideChar(from, 0, in.data(), static_cast<int>(in.size()), nullptr, 0);
  std::wstring w(static_cast<size_t>(wn), L'\0');
  MultiByteToWideChar(from, 0, in.data(), static_cast<int>(in.size()), &w[0], wn);
  int n = WideCharToMultiByte(to, 0, w.data(), wn, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(to, 0, w.data(), wn, &out[0], n, nullptr, nullptr);
  return out;
}

std::string SjisToUtf8(const std::string &sjis) { return Convert(sjis, 932, CP_UTF8); }
std::string Utf8ToSjis(const std::string &utf8) { return Convert(utf8, CP_UTF8, 932); }

static INT_PTR DefaultAnswer(UINT type) {
  if (type == 0) return IDOK;  // a dialog: OK
  switch (type & MB_TYPEMASK) {
    case MB_RETRYCANCEL: return (type & MB_DEFMASK) == MB_DEFBUTTON2 ? IDCANCEL : IDRETRY;
    case MB_YESNO: return (type & MB_DEFMASK) == MB_DEFBUTTON2 ? IDNO : IDYES;
    case MB_OKCANCEL: return (type & MB_DEFMASK) == MB_DEFBUTTON2 ? IDCANCEL : IDOK;
    default: return IDOK;
  }
}

static INT_PTR Answer(const BoxRequest &r) {
  g_log.push_back(BoxLogEntry{r.kind, r.text ? r.text : "", r.caption ? r.caption : "", r.type});
  fprintf(stderr, "BOX %s: %s\n", r.kind, SjisToUtf8(r.text ? r.text : "").c_str());
  fflush(stderr);
  if (++g_count > g_limit) {
    fprintf(stderr, "too many boxes\n");
    fflush(stderr);
    ExitProcess(3);
  }
  if (g_answers.empty()) return DefaultAnswer(r.type);
  std::string a = g_answers.front();
  g_answers.pop_front();
  if (a == "retry") return IDRETRY;
  if (a == "cancel") return IDCANCEL;
  if (a == "yes") return IDYES;
  if (a == "no") return IDNO;
  if (a == "ok") return IDOK;
  return atoi(a.c_str());  // a number answers a dialog with that result
}

void BoxScriptSetAnswers(const char *answers) {
  g_answers.clear();
  if (!answers) return;
  std::string s(answers), cur;
  for (char c : s) {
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
void BoxScriptClear() { g_log.clear(); g_count = 0; }
