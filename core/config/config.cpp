// Configuration entries: the line reader over the file's bytes and the lookups.
// The bytes are read the way a text-mode stream delivers them (CR LF becomes LF, a
// Ctrl-Z ends the text), so lines count as they would through fgets on such a stream.
#include "core/config/config.h"

#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include "core/util/sjis.h"

static ConfigEntry *g_configHead;
static ConfigEntry *g_configTail;

static inline int IsSeparator(unsigned char c) { return c <= 0x20; }
static inline int IsSjisTrail(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// Length of the character at line[i] within n bytes: 2 for a lead byte with a trail.
static inline size_t CharLen(const unsigned char *line, size_t i, size_t n) {
  return (IsSjisLead(line[i]) && i + 1 < n && IsSjisTrail(line[i + 1])) ? 2 : 1;
}

static char *CopyText(const unsigned char *text, size_t n) {
  char *out = static_cast<char *>(malloc(n + 1));
  if (!out) return nullptr;
  memcpy(out, text, n);
  out[n] = 0;
  return out;
}

static void AppendEntry(const unsigned char *key, size_t keyLen, const unsigned char *value, size_t valueLen) {
  ConfigEntry *e = static_cast<ConfigEntry *>(calloc(1, sizeof(ConfigEntry)));
  if (!e) return;
  e->key = CopyText(key, keyLen);
  e->value = CopyText(value, valueLen);
  if (!e->key || !e->value) {
    free(e->key);
    free(e->value);
    free(e);
    return;
  }
  for (char *p = e->value; *p; p += SjisCharLen(p))
    if (*p == '|') *p = ' ';
  if (g_configTail) g_configTail->next = e;
  else g_configHead = e;
  g_configTail = e;
}

// One line as fgets delivers it (its line end included when it fitted).
static void ParseLine(const unsigned char *line, size_t n) {
  if (n == 0 || IsSeparator(line[0]) || line[0] == '/') return;
  size_t i = 0;
  while (i < n && !IsSeparator(line[i])) i += CharLen(line, i, n);
  const size_t keyEnd = i < n ? i : n;
  while (i < n && IsSeparator(line[i])) ++i;
  if (i >= n || i >= keyEnd + CONFIG_VALUE_REACH) return;
  const size_t valueStart = i;
  while (i < n && !IsSeparator(line[i])) i += CharLen(line, i, n);
  AppendEntry(line, keyEnd, line + valueStart, (i < n ? i : n) - valueStart);
}

int ParseConfigText(const char *data, size_t size) {
  const unsigned char *p = reinterpret_cast<const unsigned char *>(data);
  size_t pos = 0;
  unsigned char line[CONFIG_LINE_BYTES];
  for (int lines = 0; lines < CONFIG_MAX_LINES; ++lines) {
    size_t n = 0;
    int ended = 0;
    while (n < CONFIG_LINE_BYTES - 1 && pos < size) {
      unsigned char c = p[pos];
      if (c == 0x1A) { ended = 1; break; }
      if (c == '\r' && pos + 1 < size && p[pos + 1] == '\n') { ++pos; continue; }
      line[n++] = c;
      ++pos;
      if (c == '\n') break;
    }
    if (n == 0) break;  // end of the text
    if (n >= 5 && memcmp(line, "[EOF]", 5) == 0) break;
    ParseLine(line, n);
    if (ended) break;
  }
  return 0;
}

void FreeConfig() {
  ConfigEntry *e = g_configHead;
  while (e) {
    ConfigEntry *next = e->next;
    free(e->key);
    free(e->value);
    free(e);
    e = next;
  }
  g_configHead = g_configTail = nullptr;
}

const ConfigEntry *FirstConfigEntry() { return g_configHead; }

const char *FindConfigValue(const char *key) {
  for (const ConfigEntry *e = g_configHead; e; e = e->next)
    if (strcmp(e->key, key) == 0) return e->value;
  return nullptr;
}

int32_t GetConfigInt(const char *key, int32_t defaultValue) {
  const char *v = FindConfigValue(key);
  if (!v) return defaultValue;
  long long n = strtoll(v, nullptr, 10);  // leading digits; text gives 0
  if (n > INT32_MAX) return INT32_MAX;
  if (n < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(n);
}

char *GetConfigString(const char *key, char *buffer, int32_t size, const char *defaultValue) {
  if (!buffer || size <= 0) return buffer;
  const char *v = FindConfigValue(key);
  SjisCopy(buffer, static_cast<size_t>(size), v ? v : (defaultValue ? defaultValue : ""));
  buffer[size - 1] = 0;
  return buffer;
}
