// The message history buffer: appending, record checks and the backward and forward
// walks between page starts and click positions. Every walk is bounded to the buffer
// and every record is checked before it is believed, so a damaged log from a save
// file ends a walk instead of leading it outside the buffer.
#include "graphics/history_log.h"

#include <string.h>

#include "core/util/sjis.h"

static uint8_t g_log[HISTORY_BYTES];
static int32_t g_granularity = HIST_PAGE;

uint8_t *MessageLogBuffer() { return g_log; }
void HistClear() { memset(g_log, 0, sizeof g_log); }
int32_t HistGranularity() { return g_granularity; }
void SetHistGranularity(int32_t granularity) { g_granularity = granularity; }

static int32_t Clamp(int32_t pos) { return pos < 0 ? 0 : pos > HISTORY_BYTES ? HISTORY_BYTES : pos; }

// Writes head (headSize bytes) and body as one record: body cut at a character
// boundary so that the whole record fits, then the zero and the length.
static void Append(const char *head, size_t headSize, const char *body) {
  const size_t room = HISTORY_BYTES - 3 - headSize;
  size_t n = 0;
  while (body[n] && n < room) {
    const size_t len = SjisCharLen(body + n);
    if (n + len > room) break;
    n += len;
  }
  const size_t size = headSize + n + 3;
  memmove(g_log, g_log + size, HISTORY_BYTES - size);
  uint8_t *p = g_log + HISTORY_BYTES - size;
  memcpy(p, head, headSize);
  memcpy(p + headSize, body, n);
  p[headSize + n] = 0;
  p[size - 2] = uint8_t(size & 0xFF);
  p[size - 1] = uint8_t(size >> 8);
}

void HistAppendText(const char *text) {
  if (text[0] == '\\') {  // the yen sign of Shift_JIS, kept as its full-width form
    Append("\x81\x8F", 2, text + 1);
    return;
  }
  Append("", 0, text);
}

void HistAppendCommand(const char *command) { Append("\\", 1, command); }

int HistRecordBefore(int32_t pos, HistRecord *r) {
  if (pos < 3 || pos > HISTORY_BYTES) return 0;
  const int32_t len = g_log[pos - 2] | (g_log[pos - 1] << 8);
  if (len < 3 || len > pos || g_log[pos - 3] != 0) return 0;
  const int32_t start = pos - len;
  // The text runs to the zero just before the length; an earlier zero means the
  // length does not describe this record.
  if (memchr(g_log + start, 0, size_t(len - 2)) != g_log + pos - 3) return 0;
  r->start = start;
  r->end = pos;
  r->command = g_log[start] == '\\' && len >= 4;
  r->text = reinterpret_cast<const char *>(g_log + start + r->command);
  return 1;
}

int HistRecordAt(int32_t pos, HistRecord *r) {
  if (pos < 0 || pos >= HISTORY_BYTES - 2) return 0;
  const uint8_t *zero = static_cast<const uint8_t *>(memchr(g_log + pos, 0, size_t(HISTORY_BYTES - 2 - pos)));
  if (!zero) return 0;
  const int32_t end = int32_t(zero - g_log) + 3;
  return HistRecordBefore(end, r) && r->start == pos;
}

static int IsCommand(const HistRecord &r, char letter) { return r.command && r.text[0] == letter; }

static int BoundaryAt(int32_t pos, int32_t granularity) {
  HistRecord r;
  if (!HistRecordAt(pos, &r)) return 0;
  if (IsCommand(r, 'w')) return 1;
  if (granularity != HIST_CLICK || !IsCommand(r, 'n')) return 0;
  HistRecord before;
  return HistRecordBefore(pos, &before) && (IsCommand(before, 'p') || IsCommand(before, 'n'));
}

int IsHistBoundary(int32_t pos) { return BoundaryAt(pos, g_granularity); }

int32_t HistPrevPos(int32_t pos) {
  int fromEnd = 0;
  if (pos == -1 || pos == -2) {
    g_granularity = pos == -1 ? HIST_PAGE : HIST_CLICK;
    pos = HISTORY_BYTES;
  }
  pos = Clamp(pos);
  fromEnd = pos == HISTORY_BYTES;
  int content = 0;
  HistRecord r;
  for (int32_t p = pos; HistRecordBefore(p, &r); p = r.start) {
    if (!r.command || IsCommand(r, 'p')) content = 1;
    if ((content || fromEnd) && BoundaryAt(r.start, g_granularity)) return r.start;
  }
  return pos;
}

int32_t HistNextPos(int32_t pos) {
  pos = pos == -1 ? HISTORY_BYTES : Clamp(pos);
  HistRecord r;
  if (!HistRecordAt(pos, &r) || r.end >= HISTORY_BYTES) return pos;
  int32_t found = -1;
  for (int32_t p = r.end; p < HISTORY_BYTES && HistRecordAt(p, &r); p = r.end) {
    if (found < 0) {
      if (BoundaryAt(p, g_granularity)) found = p;
      continue;
    }
    if (!r.command || IsCommand(r, 'p')) break;
    if (BoundaryAt(p, g_granularity)) found = p;
  }
  return found < 0 ? pos : found;
}

int32_t HistCountPositions(int32_t granularity) {
  int32_t count = 0;
  int32_t p = HistPrevPos(granularity == HIST_PAGE ? -1 : -2);
  int32_t last = HISTORY_BYTES;
  while (p != last) {  // each step moves strictly toward the start
    ++count;
    last = p;
    p = HistPrevPos(p);
  }
  return count ? count : 1;
}

int32_t HistClickPosition(int32_t n) {
  int32_t p = HistPrevPos(-2);
  for (int32_t k = 1; k < n; ++k) {
    const int32_t q = HistPrevPos(p);
    if (q == p) break;
    p = q;
  }
  return p;
}

void HistDropLast() {
  const int32_t last = HistPrevPos(-1);
  if (last == HISTORY_BYTES) return;
  const int32_t keep = HistPrevPos(last);
  HistRecord r;
  if (keep == last || !HistRecordAt(keep, &r)) return;
  const int32_t size = r.end;  // everything before the page start and its wipe record
  memmove(g_log + HISTORY_BYTES - size, g_log, size_t(size));
  memset(g_log, 0, size_t(HISTORY_BYTES - size));
}
