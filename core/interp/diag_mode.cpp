// The mode flag; the last deciding archive group wins.
#include "core/interp/diag_mode.h"

static int g_diagMode = -1;

void SetDiagMode(int value) {
  if (value == -2) g_diagMode = -2;
  else if (value == 0) g_diagMode = 0;
  else if (value == 2) g_diagMode = 1;
}

int GetDiagMode() { return g_diagMode; }
void ForceDiagMode(int flag) { g_diagMode = flag; }
