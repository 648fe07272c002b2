// The engine program's life: the start-up up to the end of the initialisation run of
// the start object, the driver loop that runs the scripts again after every return,
// and the one shutdown chain that every exit path takes.
#pragma once
#include <windows.h>

struct PageRecord;

// Start-up in its fixed order, ending with the initialisation run. 1: the driver loop
// runs next; 0: a shutdown chain already ran (the start object has no $init@GLOBAL).
int RunStartup(HINSTANCE instance, const char *commandLine, int show);
// Fresh runs from the start (or restart) object and continued runs from loaded saves,
// until a run ends the program; then the shutdown chain of the driver's end.
void RunDriverLoop();

// The five ways the program ends. Each releases the script state, writes the settings
// (all but the fatal exit), leaves full screen and posts the quit message.
enum ShutdownVariant {
  SHUTDOWN_DRIVER_END = 1,   // end of the driver loop, or no $init@GLOBAL at start-up
  SHUTDOWN_SYSTEM_END = 2,   // the system_end built-in
  SHUTDOWN_CLOSE = 3,        // closing the window, confirmed
  SHUTDOWN_DEBUGGER_QUIT = 4,  // the debugger's quit message
  SHUTDOWN_FATAL = 5,        // Cancel in a Retry/Cancel error box
};
void RunShutdownChain(int variant);
int SaveSettingsAtExit();  // the settings written back to the registry, in order
void KatazukeScreen();     // the screen part of the chain: out of full screen, nothing shown
void FatalExitCleanup();   // the abort hook of the error boxes

// The 24-bit front buffer the start-up made; every run ends with it shown again.
PageRecord *StartFrontBuffer();
void SetStartFrontBuffer(PageRecord *page);
