// Message boxes: format, box hook (error boxes), bring the owner window forward,
// clipboard copy (error and warning boxes), then the box through the seam.
#include "core/platform/msgbox.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "core/platform/box_host.h"
#include "core/platform/box_seam.h"
#include "core/platform/process_exit.h"
#include "core/platform/program_variant.h"

// Five public boxes share one ShowBox, which formats the text and picks buttons and icon by style.
// ErrorRetryBox alone acts on the answer: any result but Retry runs the abort hook and ends the
// process. The hooks and the append flag are process-wide and set without a lock.
static BoxCallback g_boxHook;
static BoxCallback g_abortHook;
// One-shot flag: a successful ClipboardSetText sets it, and the next ClipboardPutMessage uses it
// up.
static int g_clipboardAppend;

void SetMessageBoxHook(BoxCallback callback) { g_boxHook = callback; }
void RunMessageBoxHook() { if (g_boxHook) g_boxHook(); }
void SetAbortHook(BoxCallback callback) { g_abortHook = callback; }

int ClipboardSetText(const char *text) {
  int r = ClipboardWrite(text, strlen(text));
  if (r == 0) g_clipboardAppend = 1;
  return r;
}

int ClipboardPutMessage(const char *text) {
  int append = g_clipboardAppend;
  // Cleared before the attempt, so only one message is joined to the earlier text, even when the
  // joining fails.
  g_clipboardAppend = 0;
  size_t length = strlen(text);
  if (append) {
    char joined[4096];
    int have = ClipboardRead(joined, sizeof joined);
    // The text is joined only if the sum stays below 4096: 4000 bytes held and 95 new ones fit,
    // while 96 new ones replace the old text instead. The length is passed on, so joined needs no
    // terminator.
    if (have >= 0 && size_t(have) + length < sizeof joined) {
      memcpy(joined + have, text, length);
      return ClipboardWrite(joined, size_t(have) + length);
    }
  }
  return ClipboardWrite(text, length);
}

// The order matters: the values index kTypes, and the styles up to STYLE_WARNING are the ones
// copied to the clipboard.
enum BoxStyle { STYLE_RETRY, STYLE_ERROR, STYLE_WARNING, STYLE_INFO, STYLE_YESNO };

static int ShowBox(BoxStyle style, const char *format, va_list args) {
  static const unsigned kTypes[] = {BOX_RETRYCANCEL | BOX_ICONERROR | BOX_TOPMOST, BOX_OK | BOX_ICONERROR | BOX_TOPMOST,
                                    BOX_OK | BOX_ICONWARNING | BOX_TOPMOST, BOX_OK | BOX_TOPMOST,
                                    BOX_YESNO | BOX_ICONQUESTION};
  char text[1024];
  // Longer text is cut to 1023 bytes and a terminator.
  vsnprintf(text, sizeof text, format, args);
  // The hook runs before the owner is brought forward, so any change of screen mode it makes is
  // done when the box appears.
  if (style == STYLE_RETRY || style == STYLE_ERROR) RunMessageBoxHook();
  void *owner = IsInstallerProgram() ? nullptr : BoxOwnerWindow();
  if (owner) BringWindowForward(owner);
  if (style <= STYLE_WARNING) ClipboardPutMessage(text);
  const char *caption = IsInstallerProgram() ? "" : BoxOwnerTitle();
  return SeamMessageBox(owner, text, caption, kTypes[style]);
}

int ErrorRetryBox(const char *format, ...) {
  va_list a;
  va_start(a, format);
  int r = ShowBox(STYLE_RETRY, format, a);
  va_end(a);
  if (r == BOX_IDRETRY) return BOX_IDRETRY;
  if (g_abortHook) g_abortHook();
  EndProcessNow(-1);
}

// The convert argument is an expression that may read the local r, as YesNoBox does; the cast
// keeps the others free of an unused-variable warning.
#define DEFINE_BOX(fn, style, convert)             \
  int fn(const char *format, ...) {                \
    va_list a;                                     \
    va_start(a, format);                           \
    int r = ShowBox(style, format, a);             \
    va_end(a);                                     \
    (void)r;                                       \
    return convert;                                \
  }
DEFINE_BOX(ErrorBox, STYLE_ERROR, BOX_IDOK)
DEFINE_BOX(WarningBox, STYLE_WARNING, BOX_IDOK)
DEFINE_BOX(InfoBox, STYLE_INFO, BOX_IDOK)
DEFINE_BOX(YesNoBox, STYLE_YESNO, r == BOX_IDYES ? 1 : 0)
