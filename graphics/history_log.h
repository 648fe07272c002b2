// The message history: one fixed buffer of records packed against its end, oldest
// first, written by the message layout and the text commands, walked by the console's
// navigation and replay, and stored in save files (after a load it is outside input).
//
// Layout: a text record is the Shift_JIS text, a zero and a little-endian u16 length
// (text length + 3); a command record is a backslash, the command, a zero and the u16
// length (command length + 4). The u16 in the buffer's last two bytes is the length of
// the newest record; the record before one that ends at p ends at p minus that length.
// A length of 0 (or any record that does not check out: no zero before its length,
// shorter than 3, starting before byte 0) marks the start of the used part.
#pragma once
#include <stdint.h>

enum { HISTORY_BYTES = 40000 };
enum { HIST_PAGE = 0, HIST_CLICK = 1 };  // navigation granularity

uint8_t *MessageLogBuffer();  // the 40,000 bytes (save files write and restore them)
void HistClear();             // zero-fills the buffer

// Appends a text or a command record; the oldest bytes fall off. A record too long
// for the buffer is cut, keeping its zero and its length; a text that begins with a
// backslash is stored with a full-width yen sign in its place, so it never reads as a
// command.
void HistAppendText(const char *text);
void HistAppendCommand(const char *command);

// The record starting at pos: its text (the command without its backslash) and the
// position after it, or -1 when pos is not the start of a sound record.
struct HistRecord {
  int32_t start, end;
  int32_t command;   // 1 for a command record
  const char *text;  // inside the buffer, zero-ended
};
int HistRecordAt(int32_t pos, HistRecord *record);
// The record ending at pos (0 when pos is the start of the used part).
int HistRecordBefore(int32_t pos, HistRecord *record);

int IsHistBoundary(int32_t pos);
int32_t HistGranularity();
void SetHistGranularity(int32_t granularity);
// -1 page granularity from the end, -2 click granularity from the end; any other
// position is clamped into 0..40,000 and walked at the granularity in force.
int32_t HistPrevPos(int32_t pos);
int32_t HistNextPos(int32_t pos);  // -1: the end
int32_t HistCountPositions(int32_t granularity);  // console_num_hist(_wipe), at least 1
int32_t HistClickPosition(int32_t n);  // console_hist_pos
void HistDropLast();
