// The interpreter's whole state in one record, one instance for the process: the
// script threads with the current thread and frame, the eternal and global variables,
// the loaded objects with their retired code blocks and resolved call targets, the
// loop and the script clock, the last script error, and the instruction trace. The
// registered built-ins and the hooks are not part of it: they describe the program,
// which its composition root installs once.
#pragma once
#include <stdint.h>

#include "core/interp/interp_loop.h"
#include "core/interp/script_clock.h"
#include "core/interp/script_vars.h"

struct ScriptThread;
struct CallFrame;
struct ObjRecord;
struct CodeBlock;
struct CallTarget;

struct ThreadList {
  ScriptThread *head;  // newest first
  ScriptThread *tail;
  int count;
  ScriptThread *current;   // read by every built-in
  CallFrame *currentFrame; // the current thread's innermost frame
  int32_t idCounter;
  int idSeeded;
  int idWrapped;
  ScriptThread **snapshot;  // the last SnapshotThreadList array
  uint32_t serial;          // creation numbers
};

struct ObjectList {
  ObjRecord *head;       // newest first
  CodeBlock *retired;    // blocks replaced by reloads, kept until shutdown
  CallTarget *targets;   // resolved call targets, indexed by the tickets in the code
  uint32_t targetCount;
  uint32_t targetCapacity;
};

struct ErrorRecord {
  char last[2048];  // the last report with its location prefix
  int count;        // reports so far (development mode)
};

// Called before each instruction while set: the frame, the instruction's address and
// its opcode.
typedef void (*InstructionTrace)(const CallFrame *frame, const uint8_t *at, uint16_t opcode);

struct InterpState {
  ThreadList threads;
  VarTable eternal;
  VarTable global;
  ObjectList objects;
  LoopState loop;
  ClockState clock;
  ErrorRecord errors;
  InstructionTrace trace;
};

extern InterpState g_interp;
inline InterpState &Interp() { return g_interp; }

// Frees every thread, variable and object and puts the whole state back to that of a
// fresh process (the clock at real speed, no trace). Hooks, the registered built-ins,
// the mode flag and the object and clock sources stay as installed.
void ResetInterpreter();
