// The engine's wiring of the read marks: the interpreter hooks, and saving disabled by
// the configuration key LOADSAVEDISABLE.
#include "core/config/config_keys.h"
#include "core/marks/read_marks.h"

void InstallReadMarkHooks() {
  InstallReadMarkInterpHooks();
  SetReadMarksSaveDisabled(IsLoadSaveDisabled);
}
