// TextStyle: everything text output needs to know about one stream of text (face,
// sizes, colours, edge, output page, cursor, message area), the default style, and
// the per-thread style stacks of the font built-ins.
#pragma once
#include <stdint.h>

struct ScriptThread;
struct PageRecord;

enum { FACE_BYTES = 32, MIN_TEXT_SIZE = 1, MAX_TEXT_SIZE = 255 };

struct TextStyle {
  char face[FACE_BYTES];   // Shift_JIS face name
  int32_t proportional;    // asked for with variable pitch when the face is a registered script font
  int32_t serif;           // the face contains "明朝": glyphs are thickened
  int32_t size;            // glyph height in pixels (1..255), also the line height
  int32_t width;           // width of a half-width character (1..255)
  int32_t linePitch;
  int32_t colour;          // 0x00BBGGRR
  int32_t edgeColour;      // -1 no edge; bits 24..30 the edge style
  int32_t noWait;
  int32_t speed;           // -1 default
  int32_t page;            // output page handle (0: none)
  int32_t cursorX, cursorY;
  int32_t startX, startY, areaWidth, areaHeight;
  int32_t hangingIndent;
  int32_t cacheMatch;      // the open glyph cache fits this style (set by SelectTextFont)
  TextStyle *link;         // the style below on a thread's stack
};

const TextStyle &DefaultTextStyle();
// Face (cut to 31 bytes at a character boundary) and the serif flag that follows it.
void SetTextStyleFace(TextStyle *style, const char *face);
int32_t ClampTextSize(int32_t value);  // into 1..255
// a + b held within the int32 range: cursor positions come from scripts.
inline int32_t CursorAdd(int32_t a, int64_t b) {
  const int64_t sum = int64_t(a) + b;
  return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum);
}
// Contains the Shift_JIS text needle, matched on character boundaries only.
int SjisContains(const char *text, const char *needle);

// Thread stacks: the top style of a thread (null when empty), a copy of the default
// with the given output page pushed, the top freed, and all freed at thread reset.
TextStyle *ThreadTextStyle(ScriptThread *thread);
TextStyle *PushThreadTextStyle(ScriptThread *thread, int32_t page);  // null when memory runs out
void PopThreadTextStyle(ScriptThread *thread);  // nothing on an empty stack
void FreeThreadTextStyles(ScriptThread *thread);
