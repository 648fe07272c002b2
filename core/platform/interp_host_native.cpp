// The interpreter's operating-system calls in the native build: a steady clock, and
// boxes written to standard error and answered with Retry (Yes); after 100 boxes the
// process ends with 3, as the scripted answerer of the Windows tests does.
#include "core/platform/interp_host.h"

#include <stdio.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

uint32_t HostSystemTime() {
  using namespace std::chrono;
  return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
void HostSleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms > 0 ? ms : 0)); }
static int g_boxCount;
void HostResetBoxCount() { g_boxCount = 0; }
static void ShowBox(const char *kind, const char *text) {
  fprintf(stderr, "BOX %s: %s\n", kind, text);
  if (++g_boxCount > 100) {
    fprintf(stderr, "too many boxes\n");
    exit(3);
  }
}
int HostRetryBox(const char *text) {
  ShowBox("retry", text);
  return 1;
}
void HostFatalBox(const char *text) {
  ShowBox("retry", text);
  exit(-1);
}
int HostYesNoBox(const char *text) {
  ShowBox("yesno", text);
  return 1;
}
void HostEndProcess(int code) { exit(code); }
