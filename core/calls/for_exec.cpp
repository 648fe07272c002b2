// ForExec: the script clock back at real speed, the skip-disable counter cleared, mouse
// input and the cursor restored, and the read filter emptied.
#include "core/calls/calls.h"
#include "core/interp/interp_hooks.h"
#include "core/interp/script_clock.h"
#include "core/marks/read_marks.h"
#include "core/skip/skip_modes.h"

void ForExec() {
  ResetClock();
  ResetSkipDisable();
  InputHooks &in = Hooks().input;
  in.enableMouseInput();
  in.cursorRestore();
  ClearReadFilter();
}
