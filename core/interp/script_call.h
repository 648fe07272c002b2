// Script calls and returns: the call instructions with their argument convention, the
// argument check and local allocation at a function's start, the return with its
// hooks and thread-state changes, and calls of script functions from native code.
#pragma once
#include <stdint.h>

struct ObjRecord;

void ExecuteScriptCall(uint16_t opcode);  // call keeps the result, calld discards it
void ExecuteReturn();  // ret; also unwinds frames with a null code pointer
void ExecuteArgumentCheck(uint16_t opcode);
void ExecuteLocals(uint16_t opcode);
// Opens the callee frame for argc values already on the caller's stack, as a script
// call does: pushes the count (slot -1, first argument at slot -2) and records the
// discard choice in the caller. 0 after a fault (no room on the stack).
int OpenCallFrame(int32_t argc, int discard);
void CallScriptFunction(uint32_t hash, int32_t argumentCount);
// Loads the object, resets the current thread and continues it at the entry point.
ObjRecord *RunObjectEntry(const char *name);
