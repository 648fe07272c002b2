// No windows on the native build; the clipboard is a text kept in the process.
#include "core/platform/box_host.h"

#include <string.h>

#include <string>

static std::string g_clipboard;
static bool g_clipboardSet;

void *BoxOwnerWindow() { return nullptr; }
const char *BoxOwnerTitle() { return ""; }
void BringWindowForward(void *) {}

int ClipboardWrite(const char *text, size_t length) {
  g_clipboard.assign(text, length);
  g_clipboardSet = true;
  return 0;
}

int ClipboardRead(char *out, size_t size) {
  if (!g_clipboardSet || g_clipboard.size() >= size) return -1;
  memcpy(out, g_clipboard.c_str(), g_clipboard.size() + 1);
  return static_cast<int>(g_clipboard.size());
}
