// The one table of the interpreter's calls into other subsystems; empty at start.
#include "core/interp/interp_hooks.h"

static InterpHooks g_hooks;

InterpHooks &Hooks() { return g_hooks; }
