// Fuzz harness: a compiled object and a bounded run of it (object_run.cpp) with the
// built-ins of the core: the interpreter's own and the number, string, array and
// diagnostic tables.
#include <stdint.h>

#include "core/builtins/builtins.h"
#include "tests/fuzz/object_run.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  RegisterNumberBuiltins();
  RegisterStringBuiltins();
  RegisterArrayBuiltins();
  RegisterDiagnosticBuiltins();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FuzzRunObject(data, size);
  return 0;
}
