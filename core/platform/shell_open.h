// Opening a file or address with the shell (ShellExecute with a verb), through one
// seam that tests replace so that nothing is started.
#pragma once

typedef int (*ShellOpener)(const char *verb, const char *target);

void SetShellOpener(ShellOpener opener);  // null restores the shell
int ShellOpen(const char *verb, const char *target);  // 1 when the shell took it
