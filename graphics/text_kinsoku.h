// Japanese line-breaking classes: the characters that may not start a line and those
// that may not end one, from the configuration, matched as whole Shift_JIS characters.
#pragma once

// 0x81-0x9F and 0xE0-0xFC start a double-byte character.
int IsSjisLeadByte(unsigned char c);
// Trail bytes: 0x40-0x7E and 0x80-0xFC.
int IsSjisTrailByte(unsigned char c);
// 1 when the first character of text is in GYOUTOUKINSOKU / GYOUMATUKINSOKU; 0 for an
// empty text or a lone lead byte.
int IsLineStartProhibited(const char *text);
int IsLineEndProhibited(const char *text);
// The same test against a set given by the caller (tests, other sets).
int IsCharInSet(const char *text, const char *set);
