// Script errors and the script log. In development mode an error names the object and
// line of up to four call frames, goes to the debug log and shows a Retry/Cancel box
// (Cancel ends the program); in product mode nothing happens and the script goes on.
#pragma once

#define SCRIPT_PRINTF(f, a) __attribute__((format(printf, f, a)))

void ScriptError(const char *format, ...) SCRIPT_PRINTF(1, 2);
void ScriptLog(const char *format, ...) SCRIPT_PRINTF(1, 2);
// A development notice that is no script error: written to the debug log with the
// location, neither counted nor kept as the last error, and no box.
void ScriptNote(const char *format, ...) SCRIPT_PRINTF(1, 2);
// A fault in compiled code met while running: reported like ScriptError, then the
// current thread ends (its turn is over and it is freed).
void ScriptFault(const char *format, ...) SCRIPT_PRINTF(1, 2);

// The text of the last report with its location prefix, and the number of reports
// (development mode only): for the debugger, the tools and the tests.
const char *LastScriptError();
int ScriptErrorCount();
