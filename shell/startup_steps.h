// The start-up's steps in their files, called in order by RunStartup: the mode and
// configuration file, the user-data folders, the single instance, the crash flag and
// movie values, the archive groups, the window and its settings, and the
// initialisation run.
#pragma once
#include <windows.h>

void StartupBasics();                         // COM, common controls, exit handler, random seed
void StartupModeAndConfig(HINSTANCE instance);  // ends the process (-1) without a configuration file
void StartupFolders();                        // fast-read folder, user-data and data folder
void StartupLauncherNotice();
void StartupSingleInstance();                 // ends the process when another instance runs
void StartupCrashFlag();                      // AbnormalTerminateFlg and the movie values
void StartupArchiveGroups();
void StartupHosts();                          // user paths and folders into the parts that need them
void StartupWindow(HINSTANCE instance, int show, const char *commandLine);
void StartupScreenSaverAndTimer();
// The second fast-read pass, user settings, picture cache, front buffer and reset,
// then the initialisation run. 1: the driver loop runs next; 0: the start object has
// no $init@GLOBAL and the shutdown chain has run.
int StartupInitRun();

// The screen-saver activity found at start is put back at exit: registered in step 1,
// as a process-end handler (the quit message, fatal paths) and as an exit handler
// (RestoreScreenSaverAtExit, which also ends COM for an ordinary return).
void RegisterScreenSaverRestore();
void RestoreScreenSaverAtExit();
