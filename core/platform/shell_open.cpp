// ShellExecuteA behind a replaceable opener.
#include "core/platform/shell_open.h"

#include <windows.h>
#include <shellapi.h>

#include "core/platform/main_window.h"

// Passes each request to the installed opener or, when none is set, to ShellExecuteA with the main
// window as parent.
static ShellOpener g_opener;

void SetShellOpener(ShellOpener opener) { g_opener = opener; }

int ShellOpen(const char *verb, const char *target) {
  if (g_opener) return g_opener(verb, target);
  HINSTANCE r = ShellExecuteA(GetMainWindow(), verb, target, nullptr, nullptr, SW_SHOWNORMAL);
  // ShellExecuteA reports success as a value above 32; lower ones are error codes.
  return reinterpret_cast<INT_PTR>(r) > 32;
}
