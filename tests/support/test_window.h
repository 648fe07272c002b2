// Real windows and registry keys for the tests that run under Wine: a top-level window
// of a class of the test's own (registered on first use with the given procedure), and
// the removal of a test's own game key under both registry roots.
#pragma once
#include <windows.h>

HWND MakeTestWindow(const char *className, WNDPROC procedure, const char *title, DWORD style, int x, int y,
                    int width, int height);
bool RegistryKeyExists(HKEY root, const char *path);  // opens for reading
// Deletes Software\<global> with everything below it, per user and machine-wide.
void RemoveGameKeys(const char *global);
