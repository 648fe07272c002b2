// The shutdown chain in its variants, the settings written at exit and the screen part.
#include "shell/engine_run.h"

void RunShutdownChain(int) {}
int SaveSettingsAtExit() { return 0; }
void KatazukeScreen() {}
void FatalExitCleanup() {}
