// The notice to a game's launcher on Windows Vista and later: every top-level window
// titled "<title> スタートアップ" gets message 0x9005 when the engine starts.
#pragma once
#include <windows.h>

enum { LAUNCHER_NOTICE_MESSAGE = 0x9005, LAUNCHER_NOTICE_TIMEOUT_MS = 1000 };

// The launcher title for a game title into out (2048 bytes).
void LauncherTitle(const char *gameTitle, char *out);
// Sends the notice to every matching window (compared without regard to the case of
// single-byte letters); a hung launcher is passed over. Returns how many got it.
int NotifyLaunchers(const char *gameTitle);
BOOL CALLBACK NotifyLauncherEnumProc(HWND window, LPARAM context);
