// Key texts, sound names and the loose-scan skip rules, all stepping over the trail
// bytes of double-byte characters (ソ 83 5C, ー 81 5B, ア 83 41 ...).
#include "core/datafs/arc_names.h"

#include <string.h>

#include "core/util/sjis.h"

// Turns file names into the lower-cased texts that keys are hashed from, and tests names by
// extension, folder or last character. Extension tests compare everything from the last dot on, so
// a name without a dot matches none. The key text functions build their text in the caller's
// buffer and lower-case it there, so the input stays as it was. Nothing is kept between calls.
static int ExtensionIs(const char *name, const char *const *kinds, size_t count) {
  const char *dot = SjisFindLastChar(name, '.');
  if (!dot) return 0;
  for (size_t i = 0; i < count; ++i)
    if (SjisCompareNoCase(dot, kinds[i]) == 0) return 1;
  return 0;
}

int NameHasExtension(const char *name, const char *ext) { return ExtensionIs(name, &ext, 1); }

int IsSoundName(const char *name) {
  static const char *const kSounds[] = {".ogg", ".wav"};
  return ExtensionIs(name, kSounds, 2);
}

void DataKeyText(const char *name, char *out, size_t size) {
  SjisCopy(out, size, SjisFileNamePart(name));
  SjisToLower(out);
}

// Appends src to the text in out (size bytes), cutting at a character boundary.
static void Append(char *out, size_t size, const char *src, size_t length) {
  size_t have = strlen(out);
  size_t i = 0;
  while (i < length) {
    size_t n = SjisCharLen(src + i);
    // size - 1 keeps a byte for the closing zero. With size 8 and 6 bytes held, a two-byte
    // character gives 8 > 7 and is left out whole.
    if (i + n > length || have + n > size - 1) break;
    memcpy(out + have, src + i, n);
    have += n;
    i += n;
  }
  out[have] = 0;
}

void LooseKeyText(const char *folderBelowGroup, const char *fileName, int bracketsCount, char *out,
                  size_t size) {
  if (size == 0) return;
  out[0] = 0;
  const char *p = bracketsCount ? folderBelowGroup : "";
  // Folder "[bg]\\[ev]" with file "A.png" gives "bgeva.png". An opening bracket without a closing
  // one ends the scan and keeps the texts gathered so far.
  while (const char *open = SjisFindChar(p, '[')) {
    const char *close = SjisFindChar(open + 1, ']');
    if (!close) break;
    Append(out, size, open + 1, static_cast<size_t>(close - open - 1));
    p = close + 1;
  }
  Append(out, size, fileName, strlen(fileName));
  SjisToLower(out);
}

int LooseSkipFolder(const char *name) {
  size_t n = strlen(name);
  if (n == 0 || name[n - 1] == '.') return 1;  // also "." and ".."; '.' is never a trail byte
  char lower[ARC_KEY_TEXT];
  SjisCopy(lower, sizeof lower, name);
  SjisToLower(lower);
  return strcmp(lower, "debuginfo") == 0 || strcmp(lower, "mdb") == 0 || SjisContainsText(lower, "backup");
}

int LooseSkipFile(const char *name, int extraKinds) {
  static const char *const kSkipped[] = {".lnk", ".exe", ".com", ".dll", ".log", ".sue", ".vix",
                                         ".mdb", ".dvh", ".db",  ".bat", ".dvs", ".txt"};
  // The two setup-only kinds must stay last in the table, since the count 11 cuts them off. A kind
  // added for both scans goes before them and raises both counts.
  return ExtensionIs(name, kSkipped, extraKinds ? 13 : 11);
}

void GroupNameFromPath(const char *path, char *out, size_t size) {
  SjisCopy(out, size, SjisFileNamePart(path));
  char *dot = const_cast<char *>(SjisFindLastChar(out, '.'));
  if (dot) *dot = 0;
}

int SjisContainsText(const char *text, const char *part) {
  size_t n = strlen(part);
  // An empty part matches at the first character; the return below covers an empty text as well.
  for (const char *p = text; *p; p += SjisCharLen(p))
    if (strncmp(p, part, n) == 0) return 1;
  return n == 0;
}

int JoinPath(char *out, size_t size, const char *a, const char *b, const char *c) {
  size_t na = strlen(a), nb = strlen(b), nc = strlen(c);
  if (size == 0) return 0;
  out[0] = 0;
  // The sum leaves out the closing zero, hence >=: 259 bytes fit a size of 260, 260 do not.
  if (na + nb + nc >= size) return 0;
  memcpy(out, a, na);
  memcpy(out + na, b, nb);
  memcpy(out + na + nb, c, nc + 1);
  return 1;
}

int EndsWithBackslash(const char *path) {
  const char *last = SjisFindLastChar(path, '\\');
  return last && last[1] == 0;
}
