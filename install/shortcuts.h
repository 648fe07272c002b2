// The game's start-menu and desktop shortcuts through the shell's link interface.
#pragma once

// A shell link at linkPath to target, with description and the target's folder as the
// working folder; the COM result code (0 on success).
long CreateShortcut(const char *target, const char *linkPath, const char *description);
int CreateStartMenuShortcuts(const char *folder);  // 0, or -1 when any link failed
void DeleteStartMenuShortcuts();
void DeleteDesktopShortcut();
int CreateDesktopShortcut(const char *folder);
// The "MAKESHORTCUT" question (through the box seam's dialog answer in tests).
void AskDesktopShortcut(const char *folder);
// The start-menu title folder and the desktop folder of this system (tests read them).
int GetStartMenuFolder(char *out);  // 0, or -1 when the shell folder is unknown
int GetDesktopFolder(char *out);
