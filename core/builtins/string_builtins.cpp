// Shift_JIS text built-ins: cutting, measuring, comparing, case changes, searching,
// wildcard matching and comma-separated fields. A double-byte character counts as one
// (the project's lead-byte rule, not the C runtime's code page); case changes touch
// single-byte letters only. Texts are worked on in 2048-byte copies, so at most 2047
// bytes of a text take part; longer texts are cut at a character boundary.
#include "core/builtins/builtins.h"

#include <string.h>

#include "core/builtins/builtin_results.h"
#include "core/interp/builtin_table.h"
#include "core/util/sjis.h"

enum { WORK_BYTES = 2048 };

static void WorkCopy(char *out, const BuiltinCall &c, int k) { SjisCopy(out, WORK_BYTES, ArgText(c, k)); }

// Byte offset of character number count (or of the end when the text is shorter).
static size_t CharOffset(const char *text, uint32_t count) {
  size_t at = 0;
  for (uint32_t k = 0; k < count && text[at]; ++k) at += SjisCharLen(text + at);
  return at;
}

static uint32_t CharCount(const char *text) {
  uint32_t n = 0;
  for (const char *p = text; *p; p += SjisCharLen(p)) ++n;
  return n;
}

// Positions and lengths are taken as unsigned, so a negative one counts as very large.
static uint32_t ArgCount(const BuiltinCall &c, int k) { return uint32_t(ArgInt(c, k)); }

static int StrMid(const BuiltinCall &c) {
  char text[WORK_BYTES];
  WorkCopy(text, c, 0);
  size_t from = CharOffset(text, ArgCount(c, 1));
  size_t to = from + CharOffset(text + from, ArgCount(c, 2));
  return PushedBytes(text + from, to - from);
}

static int StrLeft(const BuiltinCall &c) {
  char text[WORK_BYTES];
  WorkCopy(text, c, 0);
  return PushedBytes(text, CharOffset(text, ArgCount(c, 1)));
}

static int StrRight(const BuiltinCall &c) {
  char text[WORK_BYTES];
  WorkCopy(text, c, 0);
  uint32_t total = CharCount(text), n = ArgCount(c, 1);
  size_t from = n >= total ? 0 : CharOffset(text, total - n);
  return PushedBytes(text + from, strlen(text + from));
}

static int StrLen(const BuiltinCall &c) { return PushedInt(int32_t(CharCount(ArgText(c, 0)))); }

// The character at p as one number: a double-byte character as lead x 256 + trail, so
// that every single-byte character sorts before every double-byte one.
static unsigned CharCode(const unsigned char *p, size_t n) { return n == 2 ? p[0] * 256u + p[1] : p[0]; }

static int CompareChars(const char *a, const char *b, int foldCase) {
  for (;;) {
    size_t na = SjisCharLen(a), nb = SjisCharLen(b);
    unsigned ca = CharCode(reinterpret_cast<const unsigned char *>(a), na);
    unsigned cb = CharCode(reinterpret_cast<const unsigned char *>(b), nb);
    if (foldCase) {
      if (ca >= 'A' && ca <= 'Z') ca += 'a' - 'A';
      if (cb >= 'A' && cb <= 'Z') cb += 'a' - 'A';
    }
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
    a += na;
    b += nb;
  }
}

// The comparison of the second text with the first.
static int StrCmp(const BuiltinCall &c) { return PushedInt(CompareChars(ArgText(c, 1), ArgText(c, 0), 0)); }

static int StrICmp(const BuiltinCall &c) {
  char a[WORK_BYTES], b[WORK_BYTES];
  WorkCopy(a, c, 0);
  WorkCopy(b, c, 1);
  return PushedInt(CompareChars(b, a, 1));
}

static int StrLwr(const BuiltinCall &c) {
  char text[WORK_BYTES];
  WorkCopy(text, c, 0);
  SjisToLower(text);
  return PushedBytes(text, strlen(text));
}

static int StrUpr(const BuiltinCall &c) {
  char text[WORK_BYTES];
  WorkCopy(text, c, 0);
  SjisToUpper(text);
  return PushedBytes(text, strlen(text));
}

// Character position of the first occurrence starting at a character boundary, both
// texts upper-cased; -1 when there is none.
static int StrStr(const BuiltinCall &c) {
  char text[WORK_BYTES], part[WORK_BYTES];
  WorkCopy(text, c, 0);
  WorkCopy(part, c, 1);
  SjisToUpper(text);
  SjisToUpper(part);
  size_t n = strlen(part);
  int32_t position = 0;
  for (const char *p = text;; p += SjisCharLen(p), ++position) {
    if (strncmp(p, part, n) == 0) return PushedInt(position);
    if (!*p) return PushedInt(-1);
  }
}

// Both texts may hold the wildcards. "?" passes over one byte; at a "*" the other
// text's position moves so that the parts still to be compared end together (which
// may move it one place before the start; that place is never read). The texts match
// when both end at the same time.
static int WildcardMatch(const char *a, const char *b) {
  int32_t la = int32_t(strlen(a)), lb = int32_t(strlen(b));
  int32_t i = 0, j = 0;
  while (i < la && j < lb) {
    if (a[i] == '*') {
      if (lb - j < la - i - 1) return 0;
      j = lb - (la - i);
    } else if (b[j] == '*') {
      if (la - i < lb - j - 1) return 0;
      i = la - (lb - j);
    } else if (a[i] != '?' && b[j] != '?' && a[i] != b[j]) {
      return 0;
    }
    ++i;
    ++j;
  }
  return i == la && j == lb;
}

static int StrMatch(const BuiltinCall &c) {
  char a[WORK_BYTES], b[WORK_BYTES];
  WorkCopy(a, c, 0);
  WorkCopy(b, c, 1);
  SjisToLower(a);
  SjisToLower(b);
  return PushedInt(WildcardMatch(a, b) ? -1 : 0);
}

static int NumStrSplit(const BuiltinCall &c) {
  int32_t fields = 1;
  for (const char *p = ArgText(c, 0); *p; p += SjisCharLen(p))
    if (*p == ',') ++fields;
  return PushedInt(fields);
}

// Field n of a comma-separated text, trimmed of bytes up to 0x20 at both ends and of
// one pair of enclosing double quotes.
static int StrSplit(const BuiltinCall &c) {
  char text[WORK_BYTES];
  WorkCopy(text, c, 0);
  int32_t n = ArgInt(c, 1);
  if (n < 0) return PushedBytes("", 0);
  const char *p = text;
  for (int32_t k = 0; k < n; ++k) {
    p = SjisFindChar(p, ',');
    if (!p) return PushedBytes("", 0);
    ++p;
  }
  const char *end = SjisFindChar(p, ',');
  if (!end) end = p + strlen(p);
  while (p < end && uint8_t(*p) <= 0x20) ++p;
  while (end > p && uint8_t(end[-1]) <= 0x20) --end;
  if (end - p > 1 && *p == '"' && end[-1] == '"') {
    ++p;
    --end;
  }
  return PushedBytes(p, size_t(end - p));
}

static constexpr BuiltinEntry kStringBuiltins[] = {
    BUILTIN("strmid$", "sii", StrMid),
    BUILTIN("strleft$", "si", StrLeft),
    BUILTIN("strright$", "si", StrRight),
    BUILTIN("strlen", "s", StrLen),
    BUILTIN("strcmp", "ss", StrCmp),
    BUILTIN("stricmp", "ss", StrICmp),
    BUILTIN("strlwr$", "s", StrLwr),
    BUILTIN("strupr$", "s", StrUpr),
    BUILTIN("strstr", "ss", StrStr),
    BUILTIN("strmatch", "ss", StrMatch),
    BUILTIN("num_strsplit", "s", NumStrSplit),
    BUILTIN("strsplit$", "si", StrSplit),
};

void RegisterStringBuiltins() { RegisterBuiltins(kStringBuiltins, int(sizeof kStringBuiltins / sizeof *kStringBuiltins)); }
