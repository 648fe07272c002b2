// The built-ins of the core itself (the inline ones) register on first use; the other
// subsystems' tables are added here, once, before the first script runs.
#include "shell/builtin_registration.h"

#include "core/datafs/datafile_builtins.h"
#include "graphics/page_fill_builtins.h"

void RegisterEngineBuiltins() {
  static int done;
  if (done) return;
  done = 1;
  RegisterDataFileBuiltins();
  RegisterPageFillBuiltins();
}
