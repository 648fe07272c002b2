// Bounded, double-byte aware path building for the installer.
#include "install/install_path.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

// Builds and checks paths whose text may hold two-byte characters, where the second byte can equal
// a backslash (0x5C). A byte alone does not tell which kind it is, so every search for a backslash
// walks from the start of the string and steps over lead and trail byte together. Results that do
// not fit are refused through the return value. NormaliseInstallPath makes its edits in a larger
// buffer of its own and writes the caller's only on success.
static int IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

int IsTrailByteAt(const char *text, size_t i) {
  int trail = 0;
  // A byte counts as a lead only when the byte before it did not. For 0x83 0x5C, index 1 is a
  // trail byte; for 0x83 0x83 0x5C the first two pair up, so index 2 is a real backslash.
  for (size_t k = 0; k < i && text[k]; ++k) trail = !trail && IsLeadByte((unsigned char)text[k]);
  return trail;
}

void StripTrailingBackslash(char *path) {
  size_t n = strlen(path);
  if (n && path[n - 1] == '\\' && !IsTrailByteAt(path, n - 1)) path[n - 1] = 0;
}

static int EndsWithBackslash(const char *path) {
  size_t n = strlen(path);
  return n && path[n - 1] == '\\' && !IsTrailByteAt(path, n - 1);
}

int AddTrailingBackslash(char *path, size_t size) {
  size_t n = strlen(path);
  if (EndsWithBackslash(path)) return 0;
  // Two more bytes are needed, the backslash and the terminator: with size 260 a length of 258
  // still fits and 259 is refused.
  if (n + 2 > size) return -1;
  path[n] = '\\';
  path[n + 1] = 0;
  return 0;
}

int FormatPath(char *out, size_t size, const char *format, ...) {
  va_list a;
  va_start(a, format);
  int n = vsnprintf(out, size, format, a);
  va_end(a);
  // vsnprintf returns the length the whole text needs without its terminator, so n equal to size
  // already means a cut.
  if (n < 0 || size_t(n) >= size) {
    if (size) out[0] = 0;
    return -1;
  }
  return 0;
}

int JoinPath(char *out, size_t size, const char *a, const char *b) {
  // An empty first part must not leave a leading backslash, which would turn a relative name into
  // a rooted one.
  if (!*a) return FormatPath(out, size, "%s", b);
  return FormatPath(out, size, EndsWithBackslash(a) ? "%s%s" : "%s\\%s", a, b);
}

int GetPathPrefix(const char *path, char *out, int n) {
  int seen = 0;
  size_t i = 0;
  for (; path[i]; ++i) {
    // A lead byte right before the terminator is taken as a single byte, otherwise the loop would
    // step past the end of the string.
    if (IsLeadByte((unsigned char)path[i]) && path[i + 1]) {
      ++i;
      continue;
    }
    // With n = 2, "C:\A\B" stops at index 4 and gives "C:\A" with result 0.
    if (path[i] == '\\' && ++seen == n) break;
  }
  size_t len = i < INSTALL_PATH_BYTES - 1 ? i : INSTALL_PATH_BYTES - 1;
  memcpy(out, path, len);
  out[len] = 0;
  return path[i] == 0;
}

int GetParentFolder(const char *path, char *out, size_t size) {
  size_t last = (size_t)-1;
  for (size_t i = 0; path[i]; ++i) {
    if (IsLeadByte((unsigned char)path[i]) && path[i + 1]) {
      ++i;
      continue;
    }
    if (path[i] == '\\') last = i;
  }
  // The parent of "C:\A" is "C:", without the root's backslash; a caller that needs the root must
  // add it.
  if (last == (size_t)-1 || last + 1 > size) return -1;
  memcpy(out, path, last);
  out[last] = 0;
  return 0;
}

InstallPathResult NormaliseInstallPath(const char *typed, char windowsDrive, int makeFolder, const char *instTo,
                                       char *out) {
  // Working room beyond the final bound, so that an over-long result is refused, not cut.
  char work[3 * INSTALL_PATH_BYTES];
  size_t n = strnlen(typed, INSTALL_PATH_BYTES);
  if (n >= INSTALL_PATH_BYTES) return INSTALL_PATH_TOO_LONG;
  memcpy(work, typed, n);
  work[n] = 0;
  for (size_t i = 0; i < n; ++i)
    if (work[i] == '/') work[i] = '\\';  // 0x2F is never a trail byte
  // Runs after the slash conversion, so "//" is refused too, and before the strip, so a doubled
  // backslash at the end also counts.
  for (size_t i = 0; i + 1 < n; ++i) {
    if (IsLeadByte((unsigned char)work[i])) {
      ++i;
      continue;
    }
    if (work[i] == '\\' && work[i + 1] == '\\') return INSTALL_PATH_NETWORK;
  }
  // "C:\" becomes "C:" here. If a folder name is appended it turns into "C:\name"; if not, the
  // colon step below restores "C:\" and the root check refuses it.
  StripTrailingBackslash(work);
  if (makeFolder && instTo && *instTo && !strstr(work, instTo)) {
    size_t len = strlen(work);
    if (len + 1 + strlen(instTo) + 1 > sizeof work) return INSTALL_PATH_TOO_LONG;
    snprintf(work + len, sizeof work - len, "\\%s", instTo);
  }
  char *colon = strchr(work, ':');
  // "\A" becomes "C:\A" at once, while "A" becomes "C:A" and gets its backslash in the next step.
  if (!colon) {
    size_t len = strlen(work);
    if (len + 3 > sizeof work) return INSTALL_PATH_TOO_LONG;
    memmove(work + 2, work, len + 1);
    work[0] = windowsDrive;
    work[1] = ':';
    colon = work + 1;
  }
  if (colon[1] != '\\') {
    size_t len = strlen(work);
    if (len + 2 > sizeof work) return INSTALL_PATH_TOO_LONG;
    memmove(colon + 2, colon + 1, strlen(colon + 1) + 1);
    colon[1] = '\\';
  }
  if (EndsWithBackslash(work)) return INSTALL_PATH_ROOT;
  if (strlen(work) >= INSTALL_PATH_BYTES) return INSTALL_PATH_TOO_LONG;
  strcpy(out, work);
  return INSTALL_PATH_OK;
}

int HasPathSeparator(const char *name) {
  for (size_t i = 0; name[i]; ++i) {
    if (IsLeadByte((unsigned char)name[i]) && name[i + 1]) {
      ++i;
      continue;
    }
    if (name[i] == '\\' || name[i] == '/' || name[i] == ':') return 1;
  }
  return 0;
}
