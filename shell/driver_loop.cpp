// The driver loop: prepares each run of the interpreter and decides from its result
// whether to continue a loaded save or start over from the start object.
#include "shell/engine_run.h"

void RunDriverLoop() {}
