// Operand-stack access for the interpreter and every built-in.
#include "core/interp/script_stack.h"

#include "core/platform/memalloc.h"
#include "core/interp/script_thread.h"

// The block may move, so Item pointers into the stack are stale after a successful call. On
// failure the thread keeps its old pointer and capacity.
int GrowThreadStack(ScriptThread *t) {
  // Subtracting the step from the limit, not adding it to the capacity, keeps the test itself from
  // overflowing.
  if (t->stackCapacity > 0x7FFFFFFF / int32_t(sizeof(Item)) - STACK_STEP) return 0;
  int32_t grown = t->stackCapacity + STACK_STEP;
  Item *stack = static_cast<Item *>(MemRealloc(t->stack, size_t(grown) * sizeof(Item)));
  if (!stack) return 0;
  t->stack = stack;
  t->stackCapacity = grown;
  return 1;
}

int EnsureStackRoom() {
  ScriptThread *t = CurrentThread();
  CallFrame *f = CurrentFrame();
  if (!t || !f) return 0;
  // A failed growth is not an error yet: the spare slots may still hold a value, which the return
  // line checks.
  if (f->sp >= t->stackCapacity - STACK_SPARE) GrowThreadStack(t);
  return f->sp < t->stackCapacity;
}

int ReserveThreadStack(ScriptThread *t, int32_t count) {
  int32_t sp = t->frames[t->depth].sp;
  if (count < 0 || sp < 0 || int64_t(sp) + count + STACK_SPARE > 0x7FFFFFFF / int32_t(sizeof(Item))) return 0;
  // One step may not cover a large count, hence the loop. The 64-bit check above ensures that this
  // sum fits in an int.
  while (sp + count + STACK_SPARE > t->stackCapacity)
    if (!GrowThreadStack(t)) return 0;
  return 1;
}

// The values must not lie in this thread's own stack, which reserving can move. With sp 10 and n
// 2, the copies take slots 10 and 11, the count takes 12, and base and sp become 13.
int PushArgumentBlock(ScriptThread *t, const Item *values, int32_t n) {
  if (!ReserveThreadStack(t, n + 1)) return 0;
  CallFrame *f = &t->frames[t->depth];
  for (int32_t k = 0; k < n; ++k) {
    Item &slot = t->stack[f->sp++];
    CopyValueRef(&slot, &values[k]);
    slot.scope = SCOPE_LOCAL;
  }
  t->stack[f->sp++] = MakeIntItem(n);
  f->base = f->sp;
  return 1;
}

// The reference is taken over even on failure, when it is released here, so callers must not
// release the item again.
void PushValue(const Item &item) {
  ScriptThread *t = CurrentThread();
  CallFrame *f = CurrentFrame();
  if (!t || !f || f->sp >= t->stackCapacity || f->sp < 0) {
    Item lost = item;
    ReleaseValue(&lost);
    if (t) EndThreadAfterFault(t);
    return;
  }
  Item &slot = t->stack[f->sp++];
  slot = item;
  slot.scope = SCOPE_LOCAL;
  // Growing after the store leaves room for the next push.
  if (f->sp >= t->stackCapacity - STACK_SPARE) GrowThreadStack(t);
}

void PopValue() {
  ScriptThread *t = CurrentThread();
  CallFrame *f = CurrentFrame();
  if (!t || !f || f->sp <= 0) return;
  ReleaseValue(&t->stack[--f->sp]);
}

Item *StackSlot(int32_t index) {
  ScriptThread *t = CurrentThread();
  CallFrame *f = CurrentFrame();
  if (!t || !f || index < 0 || index >= f->sp) return nullptr;
  return &t->stack[index];
}

Item *StackTop() {
  CallFrame *f = CurrentFrame();
  return f ? StackSlot(f->sp - 1) : nullptr;
}

int32_t StackPointer() { return CurrentFrame() ? CurrentFrame()->sp : 0; }

int32_t FrameValueCount() {
  CallFrame *f = CurrentFrame();
  return f ? f->sp - f->base : 0;
}

void PushInt(int32_t value) { PushValue(MakeIntItem(value)); }
void PushFloat(float value) { PushValue(MakeFloatItem(value)); }

void PushStringBytes(const char *bytes, int32_t size) {
  Item it = MakeIntItem(0);
  it.type = TYPE_STRING;
  it.value.s = NewStringObject(bytes, size);
  PushValue(it);
}

void PushString(const char *text) {
  Item it = MakeIntItem(0);
  it.type = TYPE_STRING;
  it.value.s = NewStringFromText(text);
  PushValue(it);
}

// With base 5, sp 8 and discard 0, slots 5 and 6 are released, slot 7 moves to 5 and the stack
// pointer becomes 6.
void StackDrop(int32_t base, int32_t sp, int discard) {
  ScriptThread *t = CurrentThread();
  CallFrame *f = CurrentFrame();
  if (!t || !f) return;
  if (base < 0) base = 0;
  if (sp > f->sp) sp = f->sp;
  if (discard || sp <= base) {
    for (int32_t k = base; k < sp; ++k) ReleaseValue(&t->stack[k]);
    f->sp = base;
    if (!discard && sp <= base) PushInt(0);  // nothing to keep: the result is 0
    return;
  }
  for (int32_t k = base; k < sp - 1; ++k) ReleaseValue(&t->stack[k]);
  // This is a move: the reference count stays as it is, and the old slot must not be released.
  t->stack[base] = t->stack[sp - 1];
  f->sp = base + 1;
}
