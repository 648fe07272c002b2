// Script calls and returns: the call instructions with their argument convention, the
// argument check and local allocation at a function's start, the return with its
// hooks and thread-state changes, and calls of script functions from native code.
#pragma once
#include <stdint.h>

struct ObjRecord;

void ExecuteScriptCall(int discard);  // 0x80F keep, 0x810 discard
void ExecuteReturn();                 // 0x82B; also unwinds frames with a null code pointer
void ExecuteArgumentCheck();          // 0x836
void ExecuteLocals();                 // 0x829
void CallScriptFunction(uint32_t hash, int32_t argumentCount);
// Loads the object, resets the current thread and continues it at the entry point.
ObjRecord *RunObjectEntry(const char *name);
