// The interpreter's fast steps: one tight loop over the current frame's code, operand
// stack and stack pointer held in locals, for the instructions of ordinary arithmetic
// code: int constants, plain and counting loads of local ints, int stores into locals,
// the int operators, pops of numbers, jumps and branches on ints. Each step checks once
// that it may run here (its operand bytes lie inside the code block, its values are
// ints, its slots lie inside the frame, the stack has room without growing) and does
// exactly what the plain handler does in that case. Whenever a check fails the loop
// stops before the instruction and the plain handler runs it, so every error, message
// and line number stays the plain interpreter's.
#include "core/interp/script_fast.h"

#include "core/interp/opcodes.h"
#include "core/interp/script_arith.h"
#include "core/interp/script_object.h"
#include "core/interp/script_thread.h"
#include "core/util/byte_cursor.h"

namespace {

inline int16_t LoadI16(const uint8_t *p) { return int16_t(LoadU16(p)); }

inline Item IntItem(uint32_t hash, int32_t v) {
  Item it;
  it.hash = hash;
  it.type = TYPE_INT;
  it.scope = SCOPE_LOCAL;
  SetWordInt(it.value, v);
  return it;
}

// A load's modifier applied to an int variable in place, then the unary operator to
// the value pushed (as the plain load does).
inline int32_t LoadIntModified(ValueWord *w, unsigned flags) {
  uint32_t old = w->u, now = old;
  unsigned modifier = flags & 7;
  if (modifier == 1 || modifier == 3) now = old + 1;
  if (modifier == 2 || modifier == 4) now = old - 1;
  if (modifier >= 1 && modifier <= 4) SetWordBits(*w, now);
  uint32_t out = (modifier == 1 || modifier == 2) ? now : old;
  switch ((flags >> 3) & 3) {
    case 1: out = 0u - out; break;
    case 2: out = out == 0; break;
    case 3: out = ~out; break;
  }
  return int32_t(out);
}

// The i32 offset of the jump at pc, counted from the end of the offset field, lands
// inside the code block. Unsigned arithmetic of pointer width is exact here: a target
// before the block wraps to a value far above any block's size.
inline int JumpTargetInside(const uint8_t *pc, const uint8_t *start, uintptr_t size) {
  uintptr_t pos = uintptr_t(pc + 6 - start) + uintptr_t(intptr_t(int32_t(LoadU32(pc + 2))));
  return pos < size;
}

inline int LocalIntFlags(unsigned flags) { return ((flags >> 5) & 7) == SCOPE_LOCAL && ((flags >> 8) & 7) == TYPE_INT; }

}  // namespace

// The int operators of the fast loop: (mnemonic, operation). Arithmetic keeps the left
// operand's name word; comparisons give a fresh int (name word 0), ge.i -1 for true.
#define FAST_INT_ARITHMETIC(X) \
  X(mul_i, IntMul) X(div_i, IntDiv) X(mod_i, IntMod) X(add_i, IntAdd) X(sub_i, IntSub) X(shr_i, IntShr) \
  X(shl_i, IntShl) X(xor_i, IntXor) X(land_i, IntLogicalAnd) X(lor_i, IntLogicalOr) X(and_i, IntAnd) X(or_i, IntOr)
#define FAST_INT_COMPARE(X) \
  X(le_i, a <= b, 1) X(lt_i, a < b, 1) X(ge_i, a >= b, -1) X(gt_i, a > b, 1) X(eq_i, a == b, 1) X(ne_i, a != b, 1)

// Longest fast step (a load and a push fused with the operator after them, then a
// branch): the loop runs only while that many code bytes are left, so no step checks
// its operand bytes; the last few instructions of a block go the plain way.
enum { FAST_MAX_LENGTH = 24 };

void RunFastSteps() {
  // Threaded dispatch over every 16-bit opcode: each step jumps straight to the next
  // one's code; the opcodes the loop leaves to the plain handlers lead out.
  static void *dispatch[65536];
  if (!dispatch[0]) {
    for (void *&d : dispatch) d = &&out;
    dispatch[OP_push] = &&push;
    dispatch[OP_load] = &&load;
    dispatch[OP_st_set_i] = &&store;
    dispatch[OP_stp_set_i] = &&store;
    dispatch[OP_pop] = &&pop;
    dispatch[OP_jmp] = &&jump;
    dispatch[OP_jt] = &&branch;
    dispatch[OP_jf] = &&branch;
#define DISPATCH_ENTRY(name, ...) dispatch[OP_##name] = &&op_##name;
    FAST_INT_ARITHMETIC(DISPATCH_ENTRY)
    FAST_INT_COMPARE(DISPATCH_ENTRY)
#undef DISPATCH_ENTRY
  }

  ScriptThread *t = CurrentThread();
  CallFrame *f = CurrentFrame();
  if (!t || !f || !f->code || !f->block) return;
  const uint8_t *const start = f->block->code;
  const uintptr_t size = f->block->size;
  if (size < FAST_MAX_LENGTH) return;
  const uint8_t *const last = start + size - FAST_MAX_LENGTH;  // the last code pointer a step may start at
  uint8_t *pc = f->code;
  if (pc < start || pc > last) return;
  if (f->base < 0 || f->sp < f->base || f->sp > t->stackCapacity) return;
  Item *const frame = t->stack + f->base;  // local slot 0
  const int32_t lowestSlot = -f->base;     // local slot of stack index 0
  Item *top = t->stack + f->sp;            // the first free slot
  // A push below this leaves the spare slots that spare the plain push a growth.
  Item *const pushLimit = t->stack + (t->stackCapacity - STACK_SPARE - 1);
  uint16_t op;
  int32_t k, result;

#define NEXT()                           \
  do {                                   \
    if (pc > last) goto out;             \
    op = LoadU16(pc);                    \
    goto *dispatch[op];                  \
  } while (0)
// The local slot a variable operand at pc names, when it holds a value of this frame's
// thread (not below stack slot 0, below the first free slot); else leaves the loop.
#define LOCAL_SLOT(name, below)                                   \
  int32_t name##Slot = LoadI16(pc + 8);                           \
  if (name##Slot < lowestSlot || name##Slot >= int32_t((below) - frame)) goto out; \
  Item &name = frame[name##Slot]

  NEXT();

push:
  if (top >= pushLimit) goto out;
  k = int32_t(LoadU32(pc + 2));
  // A push fused with the int operator after it: the constant never reaches the stack.
  if (top - frame >= 1 && top[-1].type == TYPE_INT) {
    switch (LoadU16(pc + 6)) {
#define PUSH_ARITHMETIC(name, fn)                  \
  case OP_##name:                                  \
    SetWordInt(top[-1].value, fn(top[-1].value.i, k)); \
    pc += 8;                                       \
    NEXT();
      FAST_INT_ARITHMETIC(PUSH_ARITHMETIC)
#undef PUSH_ARITHMETIC
#define PUSH_COMPARE(name, test, yes)              \
  case OP_##name: {                                \
    int32_t a = top[-1].value.i, b = k;            \
    result = (test) ? (yes) : 0;                   \
    pc += 8;                                       \
    goto compared;                                 \
  }
      FAST_INT_COMPARE(PUSH_COMPARE)
#undef PUSH_COMPARE
      default: break;
    }
  }
  *top++ = IntItem(0, k);
  pc += 6;
  NEXT();

load: {
  unsigned flags = LoadU16(pc + 2);
  if (top >= pushLimit || !LocalIntFlags(flags)) goto out;
  LOCAL_SLOT(var, top);
  if (var.type != TYPE_INT) goto out;
  int32_t v = (flags & 0x1F) ? LoadIntModified(&var.value, flags) : var.value.i;
  // A load, a push and the int operator after them in one step: neither value reaches
  // the stack (both pushes had room, as the plain ones need).
  if (LoadU16(pc + 10) == OP_push && top + 1 < pushLimit) {
    k = int32_t(LoadU32(pc + 12));
    switch (LoadU16(pc + 16)) {
#define LOAD_PUSH_ARITHMETIC(name, fn)     \
  case OP_##name:                          \
    *top++ = IntItem(var.hash, fn(v, k));  \
    pc += 18;                              \
    NEXT();
      FAST_INT_ARITHMETIC(LOAD_PUSH_ARITHMETIC)
#undef LOAD_PUSH_ARITHMETIC
#define LOAD_PUSH_COMPARE(name, test, yes) \
  case OP_##name: {                        \
    int32_t a = v, b = k;                  \
    result = (test) ? (yes) : 0;           \
    ++top;                                 \
    pc += 18;                              \
    goto compared;                         \
  }
      FAST_INT_COMPARE(LOAD_PUSH_COMPARE)
#undef LOAD_PUSH_COMPARE
      default: break;
    }
  }
  *top++ = IntItem(var.hash, v);
  pc += 10;
  NEXT();
}

store: {  // st.set.i and stp.set.i of an int into a local number
  unsigned flags = LoadU16(pc + 2);
  if (top - frame < 1 || ((flags >> 5) & 7) != SCOPE_LOCAL || ((flags >> 8) & 7) > TYPE_STRING_ARRAY) goto out;
  LOCAL_SLOT(var, top - 1);  // the variable lies below the value it takes
  if (top[-1].type != TYPE_INT || !IsNumberType(var.type)) goto out;
  var = IntItem(LoadU32(pc + 4), top[-1].value.i);
  if (op == OP_stp_set_i) --top;
  pc += 10;
  NEXT();
}

// An int store into a local right after the operator is taken straight to.
#define ARITHMETIC_STEP(name, fn)                         \
  op_##name : {                                           \
    if (top - frame < 2) goto out;                        \
    Item &l = top[-2], &r = top[-1];                      \
    if ((l.type | r.type) != TYPE_INT) goto out;          \
    SetWordInt(l.value, fn(l.value.i, r.value.i));        \
    --top;                                                \
    pc += 2;                                              \
    op = LoadU16(pc);                                     \
    if (op == OP_stp_set_i || op == OP_st_set_i) goto store; \
    NEXT();                                               \
  }
  FAST_INT_ARITHMETIC(ARITHMETIC_STEP)
#undef ARITHMETIC_STEP

#define COMPARE_STEP(name, test, yes)                     \
  op_##name : {                                           \
    if (top - frame < 2) goto out;                        \
    Item &l = top[-2], &r = top[-1];                      \
    if ((l.type | r.type) != TYPE_INT) goto out;          \
    int32_t a = l.value.i, b = r.value.i;                 \
    result = (test) ? (yes) : 0;                          \
    --top;                                                \
    pc += 2;                                              \
    goto compared;                                        \
  }
  FAST_INT_COMPARE(COMPARE_STEP)
#undef COMPARE_STEP

// A comparison's result replaces the value on top; a branch right after it takes the
// result at once (the stack ends as the two instructions leave it).
compared:
  op = LoadU16(pc);
  if ((op == OP_jt || op == OP_jf) && JumpTargetInside(pc, start, size)) {
    --top;
    if ((result != 0) == (op == OP_jt)) goto jump_taken;
    pc += 6;
    NEXT();
  }
  top[-1] = IntItem(0, result);
  NEXT();

pop:
  if (top - frame < 1 || !IsNumberType(top[-1].type)) goto out;
  --top;
  pc += 2;
  NEXT();

branch:  // jt and jf; a target outside the block goes the plain way, which reports it
  if (top - frame < 1 || top[-1].type != TYPE_INT || !JumpTargetInside(pc, start, size)) goto out;
  --top;
  if ((top->value.i != 0) != (op == OP_jt)) {
    pc += 6;
    NEXT();
  }
  goto jump_taken;

jump:
  if (!JumpTargetInside(pc, start, size)) goto out;
jump_taken:
  pc = const_cast<uint8_t *>(start) + (uintptr_t(pc + 6 - start) + uintptr_t(intptr_t(int32_t(LoadU32(pc + 2)))));
  NEXT();

#undef LOCAL_SLOT
#undef NEXT
out:
  f->code = pc;
  f->sp = int32_t(top - t->stack);
}
