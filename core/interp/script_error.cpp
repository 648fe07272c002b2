// ScriptError and ScriptLog: the caller's message is formatted first and the location
// prefix is added around it as data, so a "%" in an object name means nothing.
#include "core/interp/script_error.h"

#include <stdarg.h>
#include <stdio.h>

#include "core/interp/debug_log.h"
#include "core/interp/diag_mode.h"
#include "core/interp/interp_hooks.h"
#include "core/interp/interp_state.h"
#include "core/platform/interp_host.h"
#include "core/interp/script_object.h"
#include "core/interp/script_thread.h"

static ErrorRecord &g_errors = g_interp.errors;

const char *LastScriptError() { return g_errors.last; }
int ScriptErrorCount() { return g_errors.count; }

static const char *FrameName(const CallFrame *frame) {
  ObjRecord *o = FrameObject(frame);
  return o ? o->name : "?";
}

// "A(1).B(2) : message", naming frame 0 up to the current one, at most the innermost
// four; from four frames on the message starts on a line of its own.
static void WithLocation(char *out, size_t size, const char *message) {
  ScriptThread *t = CurrentThread();
  CallFrame *cur = CurrentFrame();
  if (!t || !cur || !FrameObject(cur)) {
    snprintf(out, size, "%s", message);
    return;
  }
  int depth = int(cur - t->frames);
  if (depth < 0 || depth >= MAX_CALL_FRAMES) depth = 0;
  int first = depth >= 3 ? depth - 3 : 0;
  size_t used = 0;
  out[0] = 0;
  for (int k = first; k <= depth && used < size; ++k) {
    const CallFrame *f = &t->frames[k];
    int n = snprintf(out + used, size - used, "%s%s(%d)", k == first ? "" : ".", FrameName(f), f->line);
    if (n < 0) break;
    used += size_t(n);
  }
  if (used < size) snprintf(out + used, size - used, depth >= 3 ? " : \n%s" : " : %s", message);
}

static void Report(int withBox, const char *format, va_list args) {
  if (IsProductMode()) return;
  InterpHooks &h = Hooks();
  h.shell.updateVariableWatch();
  if (withBox && CurrentObject()) h.shell.openErrorLine();
  char message[2048];
  vsnprintf(message, sizeof message, format, args);
  WithLocation(g_errors.last, sizeof g_errors.last, message);
  ++g_errors.count;
  if (withBox) h.skip.setSkipMode(0);
  DebugOutLog(g_errors.last);
  if (withBox) HostRetryBox(g_errors.last);
}

void ScriptNote(const char *format, ...) {
  if (IsProductMode()) return;
  char message[2048], text[2048];
  va_list args;
  va_start(args, format);
  vsnprintf(message, sizeof message, format, args);
  va_end(args);
  WithLocation(text, sizeof text, message);
  DebugOutLog(text);
}

void ScriptError(const char *format, ...) {
  va_list args;
  va_start(args, format);
  Report(1, format, args);
  va_end(args);
}

void ScriptLog(const char *format, ...) {
  va_list args;
  va_start(args, format);
  Report(0, format, args);
  va_end(args);
}

void ScriptFault(const char *format, ...) {
  va_list args;
  va_start(args, format);
  Report(1, format, args);
  va_end(args);
  if (ScriptThread *t = CurrentThread()) EndThreadAfterFault(t);
}
