// The one instance of the interpreter's state and its reset.
#include "core/interp/interp_state.h"

#include <string.h>

#include "core/interp/script_object.h"
#include "core/interp/script_thread.h"

// Holds the interpreter's single state record and returns it to its starting values, freeing what
// it owns first.
InterpState g_interp = {{}, {}, {}, {}, {}, {0, 0, 0, 1.0, 0}, {}, nullptr};

void ResetInterpreter() {
  FreeAllThreads();
  FreeThreadSnapshot();
  VarTableFree(&g_interp.eternal);
  VarTableFree(&g_interp.global);
  FreeAllObjects();
  // The records must be freed before this point, since overwriting the lists drops the pointers
  // that lead to them.
  g_interp.threads = ThreadList();
  g_interp.objects = ObjectList();
  g_interp.loop = LoopState();
  ResetClock();
  g_interp.clock.frameTime = 0;
  g_interp.errors.last[0] = 0;
  g_interp.errors.count = 0;
  g_interp.trace = nullptr;
}
