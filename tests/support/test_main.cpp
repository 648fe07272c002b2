// Main of every test program. Under Wine it first checks that the ANSI code page is
// 932 (Japanese names and literals depend on it); then it installs the scripted box
// answerer, so no box ever waits for a person; DORVAK_BOX_ANSWERS seeds its answers.
// A process ended from inside a test (the engine's pump taking a quit message, a fatal
// exit) would otherwise leave with code 0 and pass unseen: a process-end handler turns
// that into a failure.
#include "tests/support/test_main.h"

#include <stdio.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include "core/platform/process_exit.h"
#include "tests/support/box_script.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

enum { EXIT_ENDED_INSIDE_TEST = 70 };

static int g_endAllowed;

static void RefuseProcessEndInsideTest() {
  // A death test's child is meant to end inside its test, with the code the test expects.
  if (g_endAllowed || testing::internal::InDeathTestChild()) return;
  fprintf(stderr, "test program: the process was ended from inside a test "
                  "(a quit message reached a message pump, or a fatal exit)\n");
  fflush(nullptr);
#ifdef _WIN32
  ExitProcess(EXIT_ENDED_INSIDE_TEST);
#else
  _exit(EXIT_ENDED_INSIDE_TEST);
#endif
}

void RunProcessEndHandlersInTest() {
  g_endAllowed = 1;
  RunProcessEndHandlers();
  g_endAllowed = 0;
  AddProcessEndHandler(RefuseProcessEndInsideTest);
}

int main(int argc, char **argv) {
#ifdef _WIN32
  if (GetACP() != 932) {
    fprintf(stderr, "ANSI code page is %u, not 932: run the tests in the Wine test bed\n", GetACP());
    return 1;
  }
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
#endif
  BoxScriptInstall(getenv("DORVAK_BOX_ANSWERS"));
  testing::InitGoogleTest(&argc, argv);
  AddProcessEndHandler(RefuseProcessEndInsideTest);  // first in, so it runs last
  return RUN_ALL_TESTS();
}
