// What the diagnostic built-ins need from the operating system: the script's message
// boxes, the clipboard and the developer options. The Windows program binds these to
// the box seam (owned by the main window, captioned with its title, not topmost), the
// clipboard and the registry settings; the native build to standard error.
#pragma once
#include <stdint.h>

enum ScriptBoxButtons { SCRIPT_BOX_OK, SCRIPT_BOX_OKCANCEL, SCRIPT_BOX_YESNO, SCRIPT_BOX_RETRYCANCEL };
enum ScriptBoxIcon { SCRIPT_ICON_NONE, SCRIPT_ICON_WARNING, SCRIPT_ICON_QUESTION, SCRIPT_ICON_ERROR };
enum DeveloperOption { DEV_REPORT_NO_VOICE, DEV_REPORT_NO_PIC, DEV_LOG_NO_VOICE, DEV_LOG_NO_PIC };

// Brings the main window to the front and shows the text (never used as a format) in
// a modal box; 1 when OK, Yes or Retry closed it, else 0.
int HostScriptBox(int buttons, int icon, const char *text);
// The debugout_dialog box: error icon and OK, shown as it is, without the front step.
void HostTraceBox(const char *text);
void HostClipboardText(const char *text);  // the next error box appends its text to it
int32_t HostDeveloperOption(int option);   // the stored value, development mode or not
