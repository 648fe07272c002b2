// The one record of the interpreter's calls into other subsystems, and the defaults
// that are more than "nothing".
#include "core/interp/interp_hooks.h"

#include "core/interp/script_object.h"
#include "core/platform/interp_host.h"

static InterpHooks g_hooks;

InterpHooks &Hooks() { return g_hooks; }

int HookGrantFrame(int) { return 1; }
int HookComposeAlways(int) { return 1; }
void HookLoadObject(const char *name) { DorvakObj(name); }
void HookEndProcess(int code) { HostEndProcess(code); }
