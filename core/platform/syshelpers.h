// Small wrappers of operating-system services shared by several components:
// memory and processor queries, version tests, the wait dialog shown while loose
// folders are scanned, the input-method switch, dialog centring, special folders and
// the desktop wallpaper. Answers that cannot change during a run are computed once.
#pragma once
#include <windows.h>

int GetAvailPhysMemory();  // bytes; 1 GiB when the system reports the saturated value
int IsWindowsNt();
int IsVistaOrLater();
int HasMmx();
int GetProcessorCount();
// Tests replace cached answers (-1 restores the real query).
void OverrideHasMmx(int value);
void OverrideProcessorCount(int value);

int GetShellFolderPath(HWND owner, int folderId, char *out);  // out: 260 bytes; 1 or 0
void CenterWindowOn(HWND window, HWND other);
void CenterWindowOnScreen(HWND window);

void DisableIme();
void EnableIme();
int ImeNotifyFilter(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

int OpenNameCacheDialog(HWND owner, const char *templateName);  // 0 or -1
int CloseNameCacheDialog();                                      // 0, or 1 when none is open
INT_PTR CALLBACK NameCacheDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

int SetWallpaper(const char *path, int style);  // 0 to 4
