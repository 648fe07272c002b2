// What the interpreter needs from the operating system: the millisecond timer, a
// short sleep, and the three boxes of its error paths. The Windows program binds these
// to the multimedia timer and the message boxes; the native build binds them to the
// C++ clock and standard error.
#pragma once
#include <stdint.h>

uint32_t HostSystemTime();  // milliseconds, wrapping at 2^32
void HostSleep(int ms);
// Error box with Retry and Cancel: returns 1 on Retry; Cancel ends the program (-1).
int HostRetryBox(const char *text);
// Error box with Retry and Cancel after which the program ends with -1 either way.
void HostFatalBox(const char *text);
int HostYesNoBox(const char *text);  // 1 for Yes
void HostEndProcess(int code);  // the quit message, then the process ends with code
// The native build ends a process after 100 boxes (a script looping on an error);
// this starts the count again (tests, per case). The Windows boxes keep no count.
void HostResetBoxCount();
