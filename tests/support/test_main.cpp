// Main of every test program. Under Wine it first checks that the ANSI code page is
// 932 (Japanese names and literals depend on it); then it installs the scripted box
// answerer, so no box ever waits for a person; DORVAK_BOX_ANSWERS seeds its answers.
#include <stdio.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include "tests/support/box_script.h"

#ifdef _WIN32
#include <windows.h>
#endif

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
  return RUN_ALL_TESTS();
}
