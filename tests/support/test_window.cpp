// Test windows of the tests' own classes and the removal of their registry keys.
#include "tests/support/test_window.h"

#include <initializer_list>

#include "core/config/registry.h"

// Looks the class up in this module first and registers it only when absent, so a later call with
// the same class name keeps the first call's procedure and ignores its own. Returns null when
// registration or creation fails.
HWND MakeTestWindow(const char *className, WNDPROC procedure, const char *title, DWORD style, int x, int y,
                    int width, int height) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc = {};
  if (!GetClassInfoA(instance, className, &wc)) {
    wc = WNDCLASSA{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.lpszClassName = className;
    if (!RegisterClassA(&wc)) return nullptr;
  }
  return CreateWindowA(className, title, style, x, y, width, height, nullptr, nullptr, instance, nullptr);
}

// A root whose Software key does not open with full access is skipped without a report.
void RemoveGameKeys(const char *global) {
  HKEY software;
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
    if (RegOpenKeyExA(root, "Software", 0, KEY_ALL_ACCESS, &software) == ERROR_SUCCESS) {
      RegDeleteKeyTree(software, global);
      RegCloseKey(software);
    }
}

// False means any failed open, so a key that exists but denies reading also counts as absent.
bool RegistryKeyExists(HKEY root, const char *path) {
  HKEY key;
  if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}
