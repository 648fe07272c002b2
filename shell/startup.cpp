// The engine's start-up sequence, from the mode and configuration file to the end of
// the initialisation run of the start object.
#include "shell/engine_run.h"
#include "shell/program_parts.h"

static PageRecord *g_startFrontBuffer;

PageRecord *StartFrontBuffer() { return g_startFrontBuffer; }
void SetStartFrontBuffer(PageRecord *page) { g_startFrontBuffer = page; }

int RunStartup(HINSTANCE, const char *, int) {
  StartEngine();
  return 0;
}
