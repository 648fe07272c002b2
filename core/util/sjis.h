// Shift_JIS (code page 932) text rules: lead-byte detection, case folding that never
// touches trail bytes, and searches that step over double-byte characters. Every
// search for "\\", "[", "]", "|" or "." in names goes through these.
#pragma once
#include <stddef.h>

// 0x81-0x9F and 0xE0-0xFC start a double-byte character.
inline int IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Length in bytes of the character at p (1 or 2; 1 when a lead byte ends the text).
inline size_t SjisCharLen(const char *p) {
  return (IsSjisLead(static_cast<unsigned char>(p[0])) && p[1] != 0) ? 2 : 1;
}

void SjisToLower(char *text);  // A-Z to a-z on single-byte characters, in place
void SjisToUpper(char *text);  // a-z to A-Z on single-byte characters, in place
// Case-insensitive comparison folding single-byte A-Z only; <0, 0, >0 like strcmp.
int SjisCompareNoCase(const char *a, const char *b);
// First / last single-byte character c in text (never a trail byte), or null.
const char *SjisFindChar(const char *text, char c);
const char *SjisFindLastChar(const char *text, char c);
// The first place, at a character boundary of text, where part occurs; null when none.
const char *SjisFindText(const char *text, const char *part);
// The file-name part after the last "\\" or "/" (the whole text when none).
const char *SjisFileNamePart(const char *path);
// Copies src into dst (size bytes), cutting at a character boundary; dst is always ended.
void SjisCopy(char *dst, size_t size, const char *src);
