// The steps the driver loop and the shutdown chain take from other parts, one record
// each, so that tests can put recorders in their place. Every entry starts as the real
// routine named beside it.
#pragma once
#include <stdint.h>

struct DriverSteps {
  int (*runScripts)();           // RunScripts: 2 load a save, 5 run over, anything else ends
  int (*loadSaveFile)();         // LoadSaveFile: 1 restored into the fresh main thread
  void (*restoreSoundState)();   // RestoreSoundState
  int32_t (*savedTextFlag)();    // SavedTextFlag
  int (*fireEvent)(uint32_t key, int32_t n, int pushResult);  // FireEvent
};
DriverSteps &DriverStepsRecord();

struct ShutdownSteps {
  void (*execOut)();               // ExecOut
  void (*freeAllObjects)();        // FreeAllObjects, with no frame left on freed code
  int (*saveSettingsAtExit)();     // SaveSettingsAtExit
  void (*screenPart)();            // KatazukeScreen
  int (*restoreMciExtensions)();   // the machine-wide movie extensions written back
  void (*postQuit)(int code);      // PostQuitMessage
  void (*endProcess)(int code);    // EndProcessNow: the process-end handlers, then the end
};
ShutdownSteps &ShutdownStepsRecord();

// Set once a shutdown chain has begun: the window's close and quit messages then do
// nothing more. Tests start each case over.
int IsShuttingDown();
void ForgetShutdownForTests();

// Puts the shell's chain behind the system_end built-in (the engine's part table).
void InstallShutdownHooks();
