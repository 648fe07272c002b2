// The operand stack of the current script thread, addressed through the current
// frame's stack pointer; the top is the slot just below it. Built-ins read their
// arguments here (the first argument on top) and push exactly one result.
#pragma once
#include <stdint.h>

#include "core/interp/script_value.h"

void PushValue(const Item &item);  // the stack takes over item's reference
void PopValue();                   // releases the top value
Item *StackTop();                  // null when the thread holds no value
Item *StackSlot(int32_t index);    // null outside 0 .. stack pointer - 1
void PushInt(int32_t value);
void PushFloat(float value);
void PushString(const char *text);
void PushStringBytes(const char *bytes, int32_t size);  // size includes the zero
// Ends a call whose values occupy base .. sp - 1: with discard all are released and
// the stack pointer becomes base; otherwise the top value moves to base and the stack
// pointer becomes base + 1.
void StackDrop(int32_t base, int32_t sp, int discard);

int32_t StackPointer();
int32_t FrameValueCount();  // values above the current frame's base
// Makes room: grows the current thread's stack when the stack pointer has reached
// capacity - 8. Returns 0 when no slot is left at all (memory ran out).
int EnsureStackRoom();

struct ScriptThread;
// Makes room on the thread's stack for count more values above its innermost frame's
// stack pointer (and the spare slots); 0 when the stack cannot grow that far.
int ReserveThreadStack(ScriptThread *thread, int32_t count);
// Opens the thread's innermost frame as a called function sees it: copies of the n
// values (in stack order, so values[n - 1] becomes the first argument, each adding a
// reference), then the int n, and the frame's base at the stack pointer. 0, with
// nothing pushed, when the stack cannot hold them.
int PushArgumentBlock(ScriptThread *thread, const Item *values, int32_t n);
