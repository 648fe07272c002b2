// Diagnostic built-ins: debugout and its box, the dialog_* message boxes, and the
// queries of the mode and the developer options. Box texts are the script's values
// formatted as data; a "%" in a script string is shown as it stands.
#include "core/builtins/builtins.h"

#include "core/builtins/builtin_results.h"
#include "core/interp/builtin_table.h"
#include "core/interp/debug_log.h"
#include "core/interp/diag_mode.h"
#include "core/interp/interp_hooks.h"
#include "core/platform/diag_host.h"

static void SkipOff() { Hooks().skip.setSkipMode(0); }

static int DebugOut(const BuiltinCall &c) {
  DebugOutTrace(c.n, nullptr);
  return PushedInt(0);
}

// The trace goes to the log, the clipboard and a box; in product mode the clipboard
// and the box get an empty text.
static int DebugOutDialog(const BuiltinCall &c) {
  char trace[DEBUG_TEXT_BYTES];
  DebugOutTrace(c.n, trace);
  HostClipboardText(trace);
  HostTraceBox(trace);
  return PushedInt(0);
}

// Skip mode off, the sprites brought up to date so that the screen behind the box is
// current, then the box with the formatted arguments. The error boxes first write the
// trace to the log and switch skip mode off once more afterwards; in product mode
// they show nothing and answer as if confirmed. A box with OK alone gives 0.
static int ShowDialog(const BuiltinCall &c, int buttons, int icon) {
  int error = icon == SCRIPT_ICON_ERROR;
  int single = buttons == SCRIPT_BOX_OK;
  if (error) {
    if (IsProductMode()) return PushedInt(single ? 0 : 1);
    DebugOutTrace(c.n, nullptr);
  }
  SkipOff();
  Hooks().frame.updateSprites();
  char text[DEBUG_TEXT_BYTES];
  FormatArgs(text, sizeof text, c.n);
  int confirmed = HostScriptBox(buttons, icon, text);
  if (error) SkipOff();
  return PushedInt(single ? 0 : confirmed);
}

template <int Buttons, int Icon>
static int Dialog(const BuiltinCall &c) {
  return ShowDialog(c, Buttons, Icon);
}

static int IsDebugMode(const BuiltinCall &) { return PushedInt(IsProductMode() ? 0 : 1); }

static int Option(int option) { return PushedInt(IsProductMode() ? 0 : HostDeveloperOption(option)); }
static int IsReportNoVoice(const BuiltinCall &) { return Option(DEV_REPORT_NO_VOICE); }
static int IsReportNoPic(const BuiltinCall &) { return Option(DEV_REPORT_NO_PIC); }
static int IsLogNoVoice(const BuiltinCall &) { return Option(DEV_LOG_NO_VOICE); }
static int IsLogNoPic(const BuiltinCall &) { return Option(DEV_LOG_NO_PIC); }

enum { OK = SCRIPT_BOX_OK, OKCANCEL = SCRIPT_BOX_OKCANCEL, YESNO = SCRIPT_BOX_YESNO, RETRY = SCRIPT_BOX_RETRYCANCEL };
enum { PLAIN = SCRIPT_ICON_NONE, WARN = SCRIPT_ICON_WARNING, ASK = SCRIPT_ICON_QUESTION, ERR = SCRIPT_ICON_ERROR };

static constexpr BuiltinEntry kDiagnosticBuiltins[] = {
    BUILTIN("debugout", "...", DebugOut),
    BUILTIN("debugout_dialog", "...", DebugOutDialog),
    BUILTIN("dialog_ok", "...", (Dialog<OK, PLAIN>)),
    BUILTIN("dialog_okcancel", "...", (Dialog<OKCANCEL, PLAIN>)),
    BUILTIN("dialog_yesno", "...", (Dialog<YESNO, PLAIN>)),
    BUILTIN("dialog_retrycancel", "...", (Dialog<RETRY, PLAIN>)),
    BUILTIN("dialog_warning_ok", "...", (Dialog<OK, WARN>)),
    BUILTIN("dialog_warning_okcancel", "...", (Dialog<OKCANCEL, WARN>)),
    BUILTIN("dialog_warning_yesno", "...", (Dialog<YESNO, WARN>)),
    // The warning flavour of Retry/Cancel shows the question icon: one handler with ask.
    BUILTIN("dialog_warning_retrycancel", "...", (Dialog<RETRY, ASK>)),
    BUILTIN("dialog_ask_ok", "...", (Dialog<OK, ASK>)),
    BUILTIN("dialog_ask_okcancel", "...", (Dialog<OKCANCEL, ASK>)),
    BUILTIN("dialog_ask_yesno", "...", (Dialog<YESNO, ASK>)),
    BUILTIN("dialog_ask_retrycancel", "...", (Dialog<RETRY, ASK>)),
    BUILTIN("dialog_error_ok", "...", (Dialog<OK, ERR>)),
    BUILTIN("dialog_error_okcancel", "...", (Dialog<OKCANCEL, ERR>)),
    BUILTIN("dialog_error_yesno", "...", (Dialog<YESNO, ERR>)),
    BUILTIN("dialog_error_retrycancel", "...", (Dialog<RETRY, ERR>)),
    BUILTIN("is_debug_mode", "", IsDebugMode),
    BUILTIN("is_report_no_voice", "", IsReportNoVoice),
    BUILTIN("is_report_no_pic", "", IsReportNoPic),
    BUILTIN("is_log_no_voice", "", IsLogNoVoice),
    BUILTIN("is_log_no_pic", "", IsLogNoPic),
};

void RegisterDiagnosticBuiltins() {
  RegisterBuiltins(kDiagnosticBuiltins, int(sizeof kDiagnosticBuiltins / sizeof *kDiagnosticBuiltins));
}
