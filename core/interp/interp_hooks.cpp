// The one record of the interpreter's calls into other subsystems, and the defaults
// that are more than "nothing".
#include "core/interp/interp_hooks.h"

#include "core/interp/script_object.h"
#include "core/interp/script_thread.h"
#include "core/platform/interp_host.h"

static InterpHooks g_hooks;

InterpHooks &Hooks() { return g_hooks; }

int HookGrantFrame(int) { return 1; }
int HookComposeAlways(int) { return 1; }
void HookLoadObject(const char *name) { DorvakObj(name); }
void HookEndProcess(int code) { HostEndProcess(code); }

void HookSystemEnd() {
  ProgramHooks &h = g_hooks.program;
  h.execOut();
  FreeAllObjects();
  for (ScriptThread *t = FirstThread(); t; t = t->next)  // no frame keeps freed code
    for (CallFrame &f : t->frames) {
      f.code = nullptr;
      f.block = nullptr;
    }
  h.saveSettingsAtExit();
  h.katazukeScreen();
  h.endProcess(0);
}
