// Appending entries "yymmdd_hhmm text" to the debug log, and the script trace that
// debugout and the error dialogs write there.
#include "core/interp/debug_log.h"

#include <stdio.h>
#include <string.h>
#include <time.h>

#include "core/interp/diag_mode.h"
#include "core/interp/script_object.h"
#include "core/interp/script_stack.h"
#include "core/interp/script_thread.h"
#include "core/util/sjis.h"

#ifdef _WIN32
// Turns interpreter state into text and appends it to a log file whose path is held in one static
// buffer. SetDebugLogFolder rebuilds that path, and later entries go there. DebugOutTrace builds
// its text in local buffers from FormatArgs and the current thread's frames, then hands it to
// DebugOutLog, which stamps and writes it. Text pieces are joined through Append, which keeps the
// running length.
static const char kSeparator = '\\';
#else
static const char kSeparator = '/';
#endif

static char g_logPath[260] = "debugout.log";

// A null or empty folder leaves the bare file name, so the log lands in the current folder; "logs"
// gains a separator first.
void SetDebugLogFolder(const char *folder) {
  char path[260];
  SjisCopy(path, sizeof path, folder ? folder : "");
  size_t n = strlen(path);
  if (n > 0) {
    const char *last = SjisFindLastChar(path, '\\');
    const char *lastSlash = SjisFindLastChar(path, '/');
    // The Shift-JIS search matters because a trail byte can equal a backslash, so comparing the
    // last byte alone could mistake half a character for a separator.
    int ends = (last && last == path + n - 1) || (lastSlash && lastSlash == path + n - 1);
    if (!ends && n + 1 < sizeof path) { path[n++] = kSeparator; path[n] = 0; }
  }
  snprintf(g_logPath, sizeof g_logPath, "%sdebugout.log", path);
}

const char *DebugLogPath() { return g_logPath; }

void DebugOutLog(const char *text) {
  if (IsProductMode()) return;
  time_t now = time(nullptr);
  struct tm local;
#ifdef _WIN32
  local = *localtime(&now);
#else
  localtime_r(&now, &local);
#endif
  char year[8], month[8], day[8], hour[8], minute[8];
  snprintf(year, sizeof year, "%02d", local.tm_year % 100);
  // tm_mon counts from 0, so January is written as 01.
  snprintf(month, sizeof month, "%02d", local.tm_mon + 1);
  snprintf(day, sizeof day, "%02d", local.tm_mday);
  snprintf(hour, sizeof hour, "%02d", local.tm_hour);
  snprintf(minute, sizeof minute, "%02d", local.tm_min);
  char body[DEBUG_TEXT_BYTES];
  SjisCopy(body, sizeof body, text ? text : "");
  // The stamp, blank, newline and final zero take 14 bytes, so a full 2047-byte body still fits in
  // the extra 32.
  char entry[DEBUG_TEXT_BYTES + 32];
  int n = snprintf(entry, sizeof entry, "%s%s%s_%s%s %s\n", year, month, day, hour, minute, body);
  if (n < 0) return;
  FILE *f = fopen(g_logPath, "a+t");
  if (!f) return;
  setvbuf(f, nullptr, _IOFBF, 2 * sizeof entry);  // one write, even with every line end widened
  fwrite(entry, 1, strlen(entry), f);
  fclose(f);
}

// Appends text to out (size bytes, holding used bytes), cut at a character boundary.
static size_t Append(char *out, size_t size, size_t used, const char *text) {
  // With room left for just the final zero, the text is dropped and the length stays unchanged.
  if (used + 1 >= size) return used;
  SjisCopy(out + used, size - used, text);
  return used + strlen(out + used);
}

void FormatArgs(char *out, size_t size, int count) {
  if (size == 0) return;
  out[0] = 0;
  size_t used = 0;
  // With a stack pointer of 5 and a count of 2, slots 4 and 3 are read, in that order.
  int32_t top = StackPointer() - 1;
  for (int k = 0; k < count; ++k) {
    const Item *it = StackSlot(top - k);
    if (!it) break;
    char number[64];
    const char *text = number;
    switch (it->type) {
      case TYPE_INT: snprintf(number, sizeof number, "%d ", it->value.i); break;
      case TYPE_FLOAT: snprintf(number, sizeof number, "%f ", double(WordFloat(it->value))); break;
      case TYPE_STRING: text = ItemText(*it); break;
      case TYPE_INT_ARRAY: text = "[INT_ARRAY] "; break;
      case TYPE_FLOAT_ARRAY: text = "[FIXED_ARRAY] "; break;
      case TYPE_STRING_ARRAY: text = "[STRING_ARRAY] "; break;
      default: text = ""; break;
    }
    used = Append(out, size, used, text);
    // The string was used in place rather than through number, so its blank is added separately.
    if (it->type == TYPE_STRING) used = Append(out, size, used, " ");
  }
}

// Every ".dvo" in the text becomes ".dvs", in place ("." is never a trail byte, so a
// match always starts a character).
static void SourceNames(char *text) {
  for (char *p = strstr(text, ".dvo"); p; p = strstr(p + 4, ".dvo")) p[3] = 's';
}

void DebugOutTrace(int count, char *out) {
  if (out) out[0] = 0;
  if (IsProductMode()) return;
  char trace[DEBUG_TEXT_BYTES];
  FormatArgs(trace, sizeof trace, count);
  size_t used = strlen(trace);
  char frames[DEBUG_TEXT_BYTES];
  size_t at = 0;
  frames[0] = 0;
  if (ScriptThread *t = CurrentThread()) {
    // depth is the index of the innermost frame, not a count; clamping it keeps every frames[k]
    // inside the array.
    int depth = t->depth < 0 ? 0 : t->depth >= MAX_CALL_FRAMES ? MAX_CALL_FRAMES - 1 : t->depth;
    for (int k = depth; k >= 0; --k) {
      const ObjRecord *o = FrameObject(&t->frames[k]);
      char line[sizeof o->name + 32];
      snprintf(line, sizeof line, "\n%s(%d)", o ? o->name : "", t->frames[k].line);
      at = Append(frames, sizeof frames, at, line);
    }
  }
  // Lower-casing comes before SourceNames, so a frame name ending in ".DVO" is matched too; the
  // arguments keep their case.
  SjisToLower(frames);
  used = Append(trace, sizeof trace, used, frames);
  Append(trace, sizeof trace, used, "\n-------------------");
  SourceNames(trace);
  DebugOutLog(trace);
  if (out) memcpy(out, trace, strlen(trace) + 1);
}
