// Message layout: one line of the pending text per execution of the message
// instruction, with the name popup, bracket markers, overflow, line breaking, the
// last-text buffers, voice-line places and the line event.
#include "graphics/message_layout.h"

#include <string.h>

#include "core/config/config_keys.h"
#include "core/interp/script_error.h"
#include "core/interp/script_stack.h"
#include "core/interp/script_thread.h"
#include "core/util/sjis.h"
#include "graphics/font_host.h"
#include "graphics/font_render.h"
#include "graphics/history_log.h"
#include "graphics/page.h"
#include "graphics/text_kinsoku.h"
#include "graphics/text_state.h"

// Lays out the pending text one step per run: Message performs the step, raises the event that
// belongs to it and has the same instruction run again until no text is left. What remains travels
// between runs through SetPendingText, while cursor, hanging indent and flags stay in the shared
// Text() state. BreakLine only computes where a line ends and touches none of that state. Within a
// run the order matters: history and bracket flags come before the text is altered, and the new
// indent is stored before NextLine uses it.
static const char kOpen[] = "「", kClose[] = "」";

// Joins in a local buffer, so the old text stays readable until SetPendingText replaces it. No
// pending text counts as empty, and TEXT_BYTES bounds the result.
void AppendPendingText(const char *piece) {
  char joined[TEXT_BYTES];
  const char *old = PendingText();
  SjisCopy(joined, sizeof joined, old ? old : "");
  const size_t len = strlen(joined);
  SjisCopy(joined + len, sizeof joined - len, piece);
  SetPendingText(joined);
}

void OpText(const char *text, int32_t) {
  AppendPendingText(text);
  TextHost().appendMessageCopy(text);
}

// The first occurrence of needle on a character boundary, or null.
static char *SjisFind(char *text, const char *needle) {
  const size_t n = strlen(needle);
  // Stepping by whole characters matters: the bytes of 「 are 81 75, and a character ending in 81
  // followed by the letter u would match a plain byte search.
  for (char *p = text; *p; p += SjisCharLen(p))
    if (!strncmp(p, needle, n)) return p;
  return nullptr;
}

// Removes bytes [at, at + n) of text.
static void Cut(char *text, char *at, size_t n) { memmove(at, at + n, strlen(at + n) + 1); }

static int Is(const char *p, const char *ch) { return !strncmp(p, ch, strlen(ch)); }

// Takes characters while their widths fit. On overflow it either breaks before the current
// character or gives back the last one or two taken, for which starts and indents remember the
// state before each character.
int32_t BreakLine(const char *text, const int32_t *widths, int32_t count, int32_t limit, int32_t lineStart,
                  const LineRules &r, int32_t *indent) {
  int32_t starts[LINE_WIDTHS];
  int32_t indents[LINE_WIDTHS];  // the indent before each character taken
  int32_t n = 0, sum = 0, pos = 0;
  const int32_t N = r.kinsokuType;
  while (text[pos] && n < count && n < LINE_WIDTHS - 1) {
    const char *ch = text + pos;
    const int32_t len = int32_t(SjisCharLen(ch));
    const int32_t width = widths[n];
    const int32_t next = sum + width;
    const char *prev = n ? text + starts[n - 1] : nullptr;
    int carry = 0, end = 0;
    // With limit 200, halfWidth 10 and N 2 the threshold is 160, so a 20-pixel character that
    // would reach 180 already goes to the next line.
    if (N >= 2 && n > 0 && next > limit - 2 * N * r.halfWidth && !IsLineEndProhibited(prev) &&
        !IsLineStartProhibited(ch))
      break;  // near the edge: break before a character that may start a line
    if (next > limit) {
      if (!prev) {
        if (!lineStart) break;
        end = 1;  // a line at its start always takes one character, drawn clipped
      } else if (N == 0 && !IsLineEndProhibited(prev) && !IsLineStartProhibited(ch)) {
        break;
      } else if (N >= 1 && (sum + 2 * r.halfWidth <= limit || IsLineStartProhibited(prev))) {
        break;
      } else if (n < 2) {
        break;
      } else if (!IsLineEndProhibited(text + starts[n - 2])) {
        // Two 20-pixel characters fill a limit of 40 and 。 follows, which may not start a line:
        // the second character moves down with it and the first stays.
        carry = 1;
      } else {
        if (N == 0) break;
        carry = 2;
      }
      if (carry) {
        // With n 2 and carry 2 at a line start, carry becomes 1, so one character stays and the
        // layout always advances.
        if (n - carry == 0 && lineStart) carry = n - 1;  // never carry the whole line away
        if (carry > 0) {
          // Rolls back the indent too, so a carried opening bracket does not set it before it is
          // really placed.
          n -= carry;
          pos = starts[n];
          *indent = indents[n];
        }
        break;
      }
    }
    starts[n] = pos;
    indents[n] = *indent;
    ++n;
    sum = next;
    pos += len;
    // sum already includes the bracket: a 24-pixel 「 opening the line with indentOffset 0 gives a
    // hanging indent of 24.
    if (Is(ch, kOpen) || (r.parenOpen && (Is(ch, "（") || Is(ch, "『"))))
      *indent = r.spaceIndent ? r.indentOffset + sum : 0;
    else if (Is(ch, kClose) || (r.parenClose && (Is(ch, "）") || Is(ch, "』"))))
      *indent = 0;
    if (end) break;
  }
  return pos;
}

// Markers rewritten in this execution.
struct Markers {
  int open, close, parenOpen, parenClose;
};

// Each pair is rewritten at its first occurrence only. A mixed pair loses its 2-byte 「 or 」 and
// keeps the inner bracket, a doubled one loses all 4 bytes, so the flags must stand in for what
// was cut.
static void RewriteMarkers(char *text, Markers *m) {
  char *p;
  if ((p = SjisFind(text, "「（")) || (p = SjisFind(text, "「『"))) {
    Cut(text, p, 2);
    m->open = m->parenOpen = 1;
  }
  if ((p = SjisFind(text, "）」")) || (p = SjisFind(text, "』」"))) {
    Cut(text, p + 2, 2);
    m->close = m->parenClose = 1;
  }
  if ((p = SjisFind(text, "「「"))) {
    Cut(text, p, 4);
    m->open = 1;
  }
  if ((p = SjisFind(text, "」」"))) {
    Cut(text, p, 4);
    m->close = 1;
  }
}

static void Repeat(int32_t length) { RepeatInstruction(length); }

// The console's page, checked at every draw: a page released since falls back to the
// front buffer.
static PageRecord *ConsolePage(TextStyle &s) {
  PageRecord *page = PageFromHandle(s.page);
  if (!page) {
    s.page = FontFrontBuffer();
    page = PageFromHandle(s.page);
  }
  return page;
}

static void AppendBounded(char *buffer, const char *text) {
  const size_t len = strlen(buffer);
  SjisCopy(buffer + len, TEXT_BYTES - len, text);
}

static void NextLine(TextState &t) {
  TextStyle &s = t.console;
  s.cursorX = CursorAdd(s.startX, s.hangingIndent);
  s.cursorY = CursorAdd(s.cursorY, s.linePitch);
  t.firstLine = 0;
}

// With startY 10, areaHeight 100 and size 24 the last usable cursorY is 86. A cursor still at the
// start never counts as full, or an area lower than one character would be cleared forever.
static int PageFull(const TextStyle &s) {
  return int64_t(s.areaHeight) - s.size + s.startY < s.cursorY && (s.cursorX != s.startX || s.cursorY != s.startY);
}

int Message(int32_t length) {
  TextState &t = Text();
  TextStyle &s = t.console;
  TextHostHooks &host = TextHost();
  if (!PendingText()) return 0;
  char text[TEXT_BYTES];
  SjisCopy(text, sizeof text, PendingText());
  if (!text[0]) {
    ReleasePendingText();
    return 0;
  }
  const uint8_t *at = CurrentFrame()->code - length;
  // Repeated runs see the same address, so the text is logged once, while still whole. Drawing the
  // last line clears loggedAt, so a loop that returns here logs again.
  if (at != t.loggedAt) {
    if (!t.replay && !t.suppress) HistAppendText(text);
    t.loggedAt = at;
  }
  if (!t.consoleOn && !t.replay) {
    Repeat(length);
    PushInt(0);
    PushInt(0);
    t.consoleOn = 1;
    RaiseTextEvent(TextEventKey("CONSOLE_ON"), 2);
    return 1;
  }
  // Checked before RewriteMarkers can cut the brackets. Text holding both ends with speech 0.
  if (SjisContains(text, kOpen)) t.speech = 1;
  if (SjisContains(text, kClose)) t.speech = 0;
  Markers m = {0, 0, 0, 0};
  if (GetNamePopup()) {
    char *open = SjisFind(text, kOpen);
    if (open && open != text) {
      // Must precede the terminator, which overwrites the bracket's first byte. For 花子「はい」 the
      // name is 花子, and the next run finds the bracket first and raises no second popup.
      SetPendingText(open);
      *open = 0;
      Repeat(length);
      PushString(text);
      RaiseTextEvent(TextEventKey("NAME_DISP"), 1);
      return 1;
    }
    RewriteMarkers(text, &m);
  }
  const int sticky = host.isStickySkip();
  if (PageFull(s)) {
    if (!sticky) {
      if (IsHamideOut()) ScriptError("message : ページからはみ出しました\n%s", text);
      else ScriptLog("message : ページからはみ出しました\n%s", text);
    }
    SetPendingText(text);
    s.cursorX = s.startX;
    s.cursorY = s.startY;
    s.hangingIndent = 0;
    Repeat(length);
    if (!sticky) host.showScriptPosition();
    RaiseTextEvent(TextEventKey("CONSOLE_CLS"), 0);
    return 1;
  }
  char line[TEXT_BYTES] = "";
  if (sticky) {
    // Skipping drops all the remaining text undrawn, yet still moves the cursor down one line.
    ReleasePendingText();
    const int unread = !host.isLineRead();
    Repeat(length);
    NextLine(t);
    if (unread) RaiseTextEvent(EV_UNREAD_SKIP, 0);
    return 1;
  }
  // The next line.
  char *rest = text;
  const int lineStart = s.cursorX == CursorAdd(s.startX, s.hangingIndent);
  if (GetSpaceIndent() && s.hangingIndent && lineStart) {
    while (!strncmp(rest, "\x81\x40", 2)) rest += 2;
    while (*rest == ' ') ++rest;
    while (!strncmp(rest, "\x81\x40", 2)) rest += 2;
  }
  SelectTextFont(&s, TextRenderScale());
  int32_t height = 0;
  MeasureText(&s, rest, t.widths, LINE_WIDTHS, &height);
  int32_t count = 0;
  for (const char *p = rest; *p && count < LINE_WIDTHS; p += SjisCharLen(p)) ++count;
  const LineRules rules = {GetKinsokuType(), s.width, GetSpaceIndent(), GetIndentOffset(), m.parenOpen,
                           m.parenClose};
  // The hanging indent is part of cursorX, so it shortens the line: areaWidth 400, startX 20 and
  // cursorX 60 leave 360.
  const int32_t limit = int32_t(int64_t(s.areaWidth) - (int64_t(s.cursorX) - s.startX));
  int32_t indent = s.hangingIndent;
  const int32_t taken = BreakLine(rest, t.widths, count, limit, lineStart, rules, &indent);
  memcpy(line, rest, size_t(taken));
  line[taken] = 0;
  SetPendingText(rest + taken);
  s.hangingIndent = indent;
  // Changes only the drawn copy, after the break is decided. Walking by character keeps a trail
  // byte equal to | intact.
  for (char *p = line; *p; p += SjisCharLen(p)) {
    if (*p == '|') *p = ' ';
    else if (!strncmp(p, "\x81\xF1", 2)) p[1] = '\x40';
  }
  // Nothing fitted behind the text already on this line. The next run begins at a line start,
  // where BreakLine takes at least one character.
  if (!line[0]) {
    Repeat(length);
    NextLine(t);
    return 1;
  }
  if (!t.suppress && !t.overlay) {
    AppendBounded(t.lineText, line);
    if (t.firstLine) AppendBounded(t.firstText, line);
  }
  // A record with an empty file is marked but not counted, so the next opening bracket reuses its
  // slot.
  if ((SjisContains(line, kOpen) || m.open) && t.voiceCount < VOICE_LINES) {
    VoiceLineRecord &v = t.voice[t.voiceCount];
    v.inUse = 1;
    if (v.file[0]) {
      v.y = s.cursorY;
      ++t.voiceCount;
    }
  }
  const int more = PendingText() != nullptr;
  if (more && s.proportional) RequestFullLineWidth(limit);
  Rect rect = {0, 0, 0, 0};
  PageRecord *page = ConsolePage(s);
  // Without a page the line is only measured, so the cursor still advances.
  const int32_t drawn = page ? DrawTextRun(&s, page, line, &rect, nullptr, 0) : MeasureText(&s, line, nullptr, 0, &height);
  // A cut closing bracket has no position left, so it counts on the last line only. The height
  // reaches the bottom of this line: cursorY 100, linePitch 30 and y 40 give 90.
  if ((SjisContains(line, kClose) || (m.close && !more)) && t.voiceCount > 0) {
    VoiceLineRecord &v = t.voice[t.voiceCount - 1];
    v.inUse = 0;
    if (!v.height) v.height = int32_t(int64_t(s.cursorY) + s.linePitch - v.y);
  }
  // The cursor stays behind the last line's text, so a following message continues on the same
  // row.
  if (!more) {
    s.cursorX = CursorAdd(s.cursorX, drawn);
    t.loggedAt = nullptr;
  } else {
    NextLine(t);
  }
  Repeat(length);
  PushInt(s.noWait);  // the first argument ends on top
  PushInt(rect.h);
  PushInt(rect.w);
  PushInt(rect.y);
  PushInt(rect.x);
  PushInt(s.page);
  RaiseTextEvent(EV_LINE_DRAWN, 6);
  return 1;
}

void OpMessage() { Message(2); }
