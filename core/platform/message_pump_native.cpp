// No window messages on the native build.
#include "core/platform/message_pump.h"

int PumpMessages() { return 0; }
