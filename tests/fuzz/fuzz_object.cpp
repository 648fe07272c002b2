// Fuzz harness: a compiled object and a bounded run of it (object_run.cpp) with the
// built-ins of the core: the interpreter's own, the number, string, array and
// diagnostic tables, the events, skip modes, object calls, threads and read marks.
// Handlers and read marks live outside the interpreter's state: each run starts and
// ends without any, so no handler points into the code of an earlier run.
#include <stdint.h>

#include "core/builtins/builtins.h"
#include "core/calls/calls.h"
#include "core/events/events.h"
#include "core/marks/read_marks.h"
#include "core/skip/skip_modes.h"
#include "tests/fuzz/object_run.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  RegisterNumberBuiltins();
  RegisterStringBuiltins();
  RegisterArrayBuiltins();
  RegisterDiagnosticBuiltins();
  RegisterEventBuiltins();
  RegisterSkipBuiltins();
  RegisterCallBuiltins();
  RegisterReadMarkBuiltins();
  return 0;
}

static void InstallCoreHooks() {
  InstallEventHooks();
  InstallSkipInterpHooks();
  InstallReadMarkInterpHooks();
}

static void ForgetOutsideState() {
  SetEventLock(0);
  ReleaseEventAll();
  ReleaseReadMarks();
  ClearReadFilter();
  Skip() = SkipState();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ForgetOutsideState();
  FuzzRunObject(data, size, InstallCoreHooks);
  ForgetOutsideState();
  return 0;
}
