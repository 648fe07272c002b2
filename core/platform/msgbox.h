// The five message boxes every component uses, the box and abort hooks, and the
// clipboard copy of error texts. Each box formats its printf-style text (at most
// four arguments) into 1024 bytes; pass outside text as an argument, never as format.
#pragma once

#define DV_PRINTF(f, a) __attribute__((format(printf, f, a)))

int ErrorRetryBox(const char *format, ...) DV_PRINTF(1, 2);  // IDRETRY; Cancel ends the process (-1)
int ErrorBox(const char *format, ...) DV_PRINTF(1, 2);       // IDOK
int WarningBox(const char *format, ...) DV_PRINTF(1, 2);     // IDOK
int InfoBox(const char *format, ...) DV_PRINTF(1, 2);        // IDOK
int YesNoBox(const char *format, ...) DV_PRINTF(1, 2);       // 1 for Yes, else 0

typedef void (*BoxCallback)();
void SetMessageBoxHook(BoxCallback callback);  // leaves full screen before an error box
void RunMessageBoxHook();
void SetAbortHook(BoxCallback callback);       // fatal-exit clean-up before the process ends

int ClipboardSetText(const char *text);     // 0 or -1; sets the append flag
int ClipboardPutMessage(const char *text);  // 0 or -1; appends after ClipboardSetText, else replaces
