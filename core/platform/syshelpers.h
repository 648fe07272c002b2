// Small wrappers of Windows services shared by several components: the wait dialog
// shown while loose folders are scanned, the input-method switch, dialog centring,
// special folders and the desktop wallpaper; with the system queries of system_info.h.
#pragma once
#include <windows.h>

#include "core/platform/system_info.h"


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
