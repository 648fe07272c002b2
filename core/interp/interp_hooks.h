// The interpreter's calls into the other subsystems, one group per owner: frame work,
// input, skip state, text, events, read marks, the debugger, the screen mode, sound,
// the shell and the program's lifecycle. Every entry starts as a default that does
// nothing and answers 0 (or the plain behaviour named beside it), so the interpreter
// runs on its own (tools, tests) and call sites never test an entry. Each owner fills
// its own group once at start-up (shell/engine_parts.cpp lists the owners).
#pragma once
#include <stdint.h>

struct ScriptThread;
struct CallFrame;
struct ObjRecord;

// The default of every entry: does nothing, answers 0. Deduced from the entry's type.
template <typename R, typename... A>
R HookNothing(A...) {
  return R();
}
int HookGrantFrame(int requestFlag);    // no frame limiter: every pass is a frame
int HookComposeAlways(int frameCounter);  // every granted frame is composed
void HookLoadObject(const char *name);  // the object is loaded as it is (no recompiling)
void HookEndProcess(int code);          // the host's end of the process
void HookSystemEnd();                   // the steps of ProgramHooks below, in order

// Frame pacing and composition of a pass (graphics).
struct FrameHooks {
  int (*frameLimiterTick)(int requestFlag) = HookGrantFrame;  // 1: a frame is due
  int (*composeThisFrame)(int frameCounter) = HookComposeAlways;  // 0: pass over a granted frame
  void (*updateSprites)() = HookNothing;
  void (*trackCursorForMenu)() = HookNothing;  // after a granted frame (acts only in full screen)
  int (*getInvalidateDisable)() = HookNothing;
  int (*noUpdateOnWait0)() = HookNothing;  // the configuration key NOUPDATEONWAIT0
};

// Keyboard, mouse, joystick and click regions (shell input).
struct InputHooks {
  void (*pollJoystick)() = HookNothing;
  void (*snapshotInput)() = HookNothing;
  uint32_t (*keyPressedRecently)(int code) = HookNothing;  // press time, or 0
  int (*keyHeld)(int code) = HookNothing;
  int (*isCursorInClient)() = HookNothing;
  void (*enableMouseInput)() = HookNothing;
  void (*disableMouseInput)() = HookNothing;
  int (*isMouseInputDisabled)() = HookNothing;
  int (*isCursorShown)() = HookNothing;
  void (*cursorRestore)() = HookNothing;
  void (*cursorHide)() = HookNothing;
  void (*setMousePosition)(int x, int y) = HookNothing;
  void (*moveMouseCursor)(int x, int y) = HookNothing;
  void (*freeClickRegions)(ScriptThread *thread) = HookNothing;  // thread-owned, by ResetThread
  int (*isCapsSkip)() = HookNothing;  // Caps Lock latches skipping of read text
  int (*isCapsAuto)() = HookNothing;  // Caps Lock latches auto play
  void (*setCapsLockState)(int on) = HookNothing;
  void (*synthesizeSkipPress)() = HookNothing;  // a one-shot press of the skip key (136)
};

// Skip and auto modes.
struct SkipHooks {
  int (*shouldSkip)() = HookNothing;
  int (*skipActsAsDecide)() = HookNothing;
  void (*setSkipMode)(int mode) = HookNothing;
  int (*skipEndsWait)() = HookNothing;  // the skip state ends a wait of thread 0 now (with its side effects)
};

// The text instructions: message text (operand bytes including the zero), drawing the
// collected text, a text control command, and the thread's font-state stack.
struct TextHooks {
  void (*appendMessageText)(const char *text, int size) = HookNothing;
  void (*drawMessageText)() = HookNothing;
  void (*textCommand)(const char *text, int size) = HookNothing;
  void (*freeFontStates)(ScriptThread *thread) = HookNothing;
};

// Engine events: a thread's event entries are removed when it is reset.
struct EventHooks {
  void (*releaseThreadEvents)(int32_t threadId) = HookNothing;
};

// Read marks: the line instruction's marks and read filter, and attaching an object's
// record after a load.
struct MarkHooks {
  void (*markLine)(ScriptThread *thread, CallFrame *frame, int line) = HookNothing;
  void (*attachReadMarks)(ObjRecord *object) = HookNothing;
};

// The outside debugger's line check.
struct DebuggerHooks {
  void (*lineCheck)(int line) = HookNothing;
};

// Screen mode requests from the window and the screen_mode built-in.
struct ScreenHooks {
  int (*isIgnoreScreenMode)() = HookNothing;
  void (*changeScreenMode)(int full) = HookNothing;
  void (*queueScreenModeCommand)(int full) = HookNothing;
  int (*isFullScreen)() = HookNothing;
};

// Sound and movies.
struct SoundHooks {
  void (*skipNextSoundReset)() = HookNothing;
  void (*closeMovieWindow)() = HookNothing;
};

// The window, menus, system commands and development tools.
struct ShellHooks {
  int (*pumpMessages)() = HookNothing;
  void (*notifyMenuStateChange)() = HookNothing;
  int (*runPendingSystemCommand)() = HookNothing;  // nonzero: a save file is being loaded
  void (*refreshMenuState)() = HookNothing;
  void (*updateVariableWatch)() = HookNothing;
  void (*openErrorLine)() = HookNothing;  // the editor at the error line (developer option)
};

// The run's and the program's end: the next run's object, shutdown and exit.
struct ProgramHooks {
  void (*setRestartObject)(const char *name) = HookNothing;
  void (*loadObject)(const char *name) = HookLoadObject;  // recompiles in development mode
  void (*execOut)() = HookNothing;
  void (*saveSettingsAtExit)() = HookNothing;
  void (*katazukeScreen)() = HookNothing;
  void (*endProcess)(int code) = HookEndProcess;  // posts the quit message and ends the process
  // system_end's shutdown after its result is pushed; the program's shell puts its own
  // chain here. The default: execOut, every object freed, saveSettingsAtExit,
  // katazukeScreen, endProcess(0).
  void (*systemEnd)() = HookSystemEnd;
};

struct InterpHooks {
  FrameHooks frame;
  InputHooks input;
  SkipHooks skip;
  TextHooks text;
  EventHooks events;
  MarkHooks marks;
  DebuggerHooks debugger;
  ScreenHooks screen;
  SoundHooks sound;
  ShellHooks shell;
  ProgramHooks program;
};

InterpHooks &Hooks();
