// Shift_JIS-aware character rules shared by every name the engine handles.
#include "core/util/sjis.h"

#include <string.h>

// Walks zero-terminated Shift_JIS text in steps of SjisCharLen, so a trail byte whose value equals
// a letter, backslash or bar is not taken for that character. Folding rewrites the text in place
// without changing its length, the searches return pointers into the caller's text, and SjisCopy
// limits what it writes. Callers must pass a pointer to a character boundary, since starting on a
// trail byte would shift the pairing.
void SjisToLower(char *text) {
  for (char *p = text; *p;) {
    size_t n = SjisCharLen(p);
    if (n == 1 && *p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p + ('a' - 'A'));
    p += n;
  }
}

void SjisToUpper(char *text) {
  for (char *p = text; *p;) {
    size_t n = SjisCharLen(p);
    if (n == 1 && *p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - ('a' - 'A'));
    p += n;
  }
}

int SjisCompareNoCase(const char *a, const char *b) {
  const unsigned char *p = reinterpret_cast<const unsigned char *>(a);
  const unsigned char *q = reinterpret_cast<const unsigned char *>(b);
  for (;;) {
    unsigned ca = *p, cb = *q;
    if (IsSjisLead(static_cast<unsigned char>(ca)) && p[1] != 0) {
      // Double-byte character: both bytes compare as they are.
      if (ca != cb) return static_cast<int>(ca) - static_cast<int>(cb);
      // q[1] can be read here because cb equals the lead byte, so b has not ended and q[1] is at
      // worst its terminator.
      if (p[1] != q[1]) return static_cast<int>(p[1]) - static_cast<int>(q[1]);
      p += 2;
      q += 2;
      continue;
    }
    if (ca >= 'A' && ca <= 'Z') ca += 'a' - 'A';
    if (cb >= 'A' && cb <= 'Z') cb += 'a' - 'A';
    if (ca != cb) return static_cast<int>(ca) - static_cast<int>(cb);
    if (ca == 0) return 0;
    ++p;
    ++q;
  }
}

const char *SjisFindChar(const char *text, char c) {
  for (const char *p = text; *p; p += SjisCharLen(p))
    if (*p == c) return p;
  return nullptr;
}

const char *SjisFindLastChar(const char *text, char c) {
  const char *last = nullptr;
  for (const char *p = text; *p; p += SjisCharLen(p))
    if (*p == c) last = p;
  return last;
}

const char *SjisFindText(const char *text, const char *part) {
  size_t n = strlen(part);
  for (const char *p = text;; p += SjisCharLen(p)) {
    // Comparing before the end test lets an empty part match at once, even in an empty text.
    if (strncmp(p, part, n) == 0) return p;
    if (!*p) return nullptr;
  }
}

const char *SjisFileNamePart(const char *path) {
  const char *name = path;
  for (const char *p = path; *p; p += SjisCharLen(p))
    if (*p == '\\' || *p == '/') name = p + 1;
  return name;
}

void SjisCopy(char *dst, size_t size, const char *src) {
  if (size == 0) return;
  size_t i = 0;
  while (src[i]) {
    size_t n = SjisCharLen(src + i);
    // One byte is kept for the terminator: with size 4 and two double-byte characters, the second
    // would reach 4 > 3, so only the first is copied.
    if (i + n > size - 1) break;
    for (size_t k = 0; k < n; ++k) dst[i + k] = src[i + k];
    i += n;
  }
  dst[i] = 0;
}
