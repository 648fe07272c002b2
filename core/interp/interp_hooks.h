// The interpreter's calls into the other subsystems: frame pacing and composition,
// window messages, input, skip state, system commands, read marks, the debugger, the
// text instructions, and the per-thread state that other layers own. Each subsystem
// fills its entries at start-up; an empty entry does nothing and answers 0, so the
// interpreter runs on its own (tools, tests) with every entry empty.
#pragma once
#include <stdint.h>

struct ScriptThread;
struct CallFrame;
struct ObjRecord;

struct InterpHooks {
  // Frame work of a pass.
  int (*frameLimiterTick)(int requestFlag);  // 1 when a frame is due
  int (*composeThisFrame)(int frameCounter); // 0 to pass over a granted frame while skipping; empty: compose
  void (*updateSprites)();
  void (*trackCursorForMenu)();  // after a granted frame (acts only in full screen)
  void (*pollJoystick)();
  int (*pumpMessages)();
  int (*getInvalidateDisable)();
  void (*notifyMenuStateChange)();
  int (*runPendingSystemCommand)();  // nonzero: a save file is being loaded
  void (*updateVariableWatch)();
  void (*closeMovieWindow)();

  // Input of a pass.
  void (*snapshotInput)();
  uint32_t (*keyPressedRecently)(int code);  // press time, or 0
  int (*keyHeld)(int code);

  // Skip state.
  int (*shouldSkip)();
  int (*skipActsAsDecide)();
  void (*setSkipMode)(int mode);

  // Line instruction: read marks and the read filter, and the debugger's line check.
  void (*markLine)(ScriptThread *thread, CallFrame *frame, int line);
  void (*debuggerLineCheck)(int line);

  // Text instructions: message text (operand bytes including the zero), drawing the
  // collected text, and a text control command.
  void (*appendMessageText)(const char *text, int size);
  void (*drawMessageText)();
  void (*textCommand)(const char *text, int size);

  // Thread-owned state of other layers, released by ResetThread.
  void (*releaseThreadEvents)(int32_t threadId);
  void (*freeFontStates)(ScriptThread *thread);
  void (*freeClickRegions)(ScriptThread *thread);

  // Objects: read marks attached after a load.
  void (*attachReadMarks)(ObjRecord *object);

  // Script errors: opening the editor at the error line (developer option).
  void (*openErrorLine)();

  // Screen mode requests from the window and the screen_mode built-in.
  int (*isIgnoreScreenMode)();
  void (*changeScreenMode)(int full);
  void (*queueScreenModeCommand)(int full);
  int (*isFullScreen)();

  // The inline built-ins' later steps.
  int (*isNoUpdateOnWait0)();  // the configuration key NOUPDATEONWAIT0
  int (*skipEndsWait)();       // the skip state ends a wait of thread 0 now (with its side effects)
  void (*setRestartObject)(const char *name);
  void (*loadObject)(const char *name);  // recompiles in development mode; empty: the object is loaded
  void (*skipNextSoundReset)();
  void (*execOut)();
  void (*saveSettingsAtExit)();
  void (*katazukeScreen)();
  void (*endProcess)(int code);  // posts the quit message and ends the process; empty: the host's
  int (*isCursorInClient)();
  void (*enableMouseInput)();
  void (*disableMouseInput)();
  int (*isMouseInputDisabled)();
  void (*refreshMenuState)();
  int (*isCursorShown)();
  void (*cursorRestore)();
  void (*cursorHide)();
  void (*setMousePosition)(int x, int y);
  void (*moveMouseCursor)(int x, int y);
};

InterpHooks &Hooks();
