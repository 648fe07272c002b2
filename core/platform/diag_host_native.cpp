// The diagnostic built-ins' host calls in the native build: boxes written to standard
// error and answered with their first button, no clipboard, developer options off.
#include "core/platform/diag_host.h"

#include <stdio.h>

int HostScriptBox(int buttons, int icon, const char *text) {
  fprintf(stderr, "BOX script %d/%d: %s\n", buttons, icon, text);
  return 1;
}

void HostTraceBox(const char *text) { fprintf(stderr, "BOX trace: %s\n", text); }
void HostClipboardText(const char *) {}
int32_t HostDeveloperOption(int) { return 0; }
