// Message layout: the pending text collected by instruction 0x840, laid out by 0x841
// (and by the history replay) into the console's message area one line per execution,
// under the line-breaking rules of the configuration, with the speaker's name popup,
// the hanging indent after an opening bracket, the history record and the events.
#pragma once
#include <stdint.h>

// Instruction 0x840: text appended to the pending text (and the development copy).
void OpText(const char *text, int32_t size);
void AppendPendingText(const char *piece);

// One execution: 0 when the pending text is finished (the instruction is complete),
// 1 after moving the current frame's code pointer back by length (2 for the
// instruction, 8 for a built-in call), so that the same instruction runs again.
int Message(int32_t length);
void OpMessage();  // instruction 0x841

// The break rules on one line, for the layout and its tests: how many bytes of text
// go on a line of limit pixels whose characters have the given advances (one per
// character, at most count of them); lineStart says the line begins at the area's
// start plus the indent, where at least one character is always taken. indent is
// updated as the hanging indent after the characters taken.
struct LineRules {
  int32_t kinsokuType;
  int32_t halfWidth;     // the style's half-width character width
  int32_t spaceIndent, indentOffset;
  int32_t parenOpen, parenClose;  // （『 and ）』 act as 「 and 」
};
int32_t BreakLine(const char *text, const int32_t *widths, int32_t count, int32_t limit, int32_t lineStart,
                  const LineRules &rules, int32_t *indent);
