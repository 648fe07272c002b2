// Fuzz harness: the message history as a save file restores it. The input's head
// becomes the 40,000-byte log (the rest zero); its tail drives navigation from script
// positions, replay-style record reads, appends and the drop of the last page. Every
// position answered must lie in 0..40,000 and every record read inside the buffer.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "graphics/history_log.h"

static void CheckPos(int32_t p) {
  if (p < 0 || p > HISTORY_BYTES) abort();
}

static void CheckRecord(const HistRecord &r) {
  const uint8_t *log = MessageLogBuffer();
  const char *text = r.text;
  if (r.start < 0 || r.end > HISTORY_BYTES || r.start >= r.end) abort();
  if (text < reinterpret_cast<const char *>(log) || text >= reinterpret_cast<const char *>(log + r.end)) abort();
  if (strlen(text) + size_t(r.command) + 3 != size_t(r.end - r.start)) abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  HistClear();
  if (size < 2) return 0;
  size_t head = size_t(data[0] | (data[1] << 8));
  if (head > size - 2) head = size - 2;
  if (head > HISTORY_BYTES) head = HISTORY_BYTES;
  // The log is packed against its end, as it is saved.
  memcpy(MessageLogBuffer() + HISTORY_BYTES - head, data + 2, head);
  const uint8_t *ops = data + 2 + head;
  size_t left = size - 2 - head;
  CheckPos(HistCountPositions(HIST_PAGE));
  CheckPos(HistCountPositions(HIST_CLICK));
  while (left >= 3) {
    const int32_t pos = int32_t(ops[1] | (ops[2] << 8)) * 2 - 40000 + (ops[0] >> 4);
    HistRecord r;
    switch (ops[0] & 7) {
      case 0: CheckPos(HistPrevPos(pos)); break;
      case 1: CheckPos(HistNextPos(pos)); break;
      case 2:
        if (HistRecordAt(pos, &r)) CheckRecord(r);
        if (HistRecordBefore(pos, &r)) CheckRecord(r);
        break;
      case 3: CheckPos(HistClickPosition(pos & 63)); break;
      case 4: HistAppendText(reinterpret_cast<const char *>("\\x")); break;
      case 5: HistAppendCommand("w"); break;
      case 6: HistDropLast(); break;
      default: SetHistGranularity(ops[1] & 1); break;
    }
    ops += 3;
    left -= 3;
  }
  // A replay-style walk from the last page start reads sound records only.
  HistRecord r;
  for (int32_t p = HistPrevPos(-1); p < HISTORY_BYTES && HistRecordAt(p, &r); p = r.end) CheckRecord(r);
  return 0;
}
