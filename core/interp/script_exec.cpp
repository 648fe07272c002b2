// The instruction loop and the instructions for constants, loads, jumps, switch and
// case, the jump table, lines, input hooks, skip targets, return hooks, conversions
// and the text instructions. Operators, stores and built-in calls live in their own
// files; calls and returns in script_call.cpp.
#include "core/interp/script_exec.h"

#include <limits.h>
#include <string.h>

#include "core/interp/builtin_dispatch.h"
#include "core/util/byte_cursor.h"
#include "core/interp/interp_hooks.h"
#include "core/interp/interp_loop.h"
#include "core/interp/interp_state.h"
#include "core/interp/opcodes.h"
#include "core/interp/script_call.h"
#include "core/interp/script_error.h"
#include "core/interp/script_fast.h"
#include "core/interp/script_object.h"
#include "core/interp/script_ops.h"
#include "core/interp/script_stack.h"
#include "core/interp/script_thread.h"
#include "core/util/sjis.h"

// Runs the current thread's code one instruction at a time until the run state leaves RUN_GO. Each
// plain step makes sure the frame's code pointer lies in a known block, reads the opcode word and
// dispatches it through a switch generated from the opcode list. Handlers read their operands with
// the Fetch functions, which advance the frame's code pointer, and exchange values through the
// thread's stack. A failed fetch or stack check has already reported the fault and ended the
// thread, so its caller just returns.
static const uint32_t kCaseVariableHash = 0x11F91FD3;  // the hidden switch value (thread scope)

static const char kCodeOutside[] = "コードがオブジェクトの範囲外です";

// Compared as integers because p may belong to another block. The position one past the last byte
// does not count as held.
static int Holds(const CodeBlock *b, const uint8_t *p) {
  return b && p && uintptr_t(p) >= uintptr_t(b->code) && uintptr_t(p) - uintptr_t(b->code) < b->size;
}

// The code pointer must already lie within the frame's block or at its end, otherwise the unsigned
// room left would be meaningless. The result points into the code itself, and the pointer moves
// only on success.
uint8_t *FetchBytes(size_t n) {
  CallFrame *f = CurrentFrame();
  const CodeBlock *b = f->block;
  size_t left = size_t(b->code + b->size - f->code);
  if (left < n) {
    ScriptFault(kCodeOutside);
    return nullptr;
  }
  uint8_t *p = f->code;
  f->code += n;
  return p;
}

int FetchI16(int16_t *out) {
  uint8_t *p = FetchBytes(2);
  if (!p) return 0;
  *out = int16_t(LoadU16(p));
  return 1;
}

int FetchU32(uint32_t *out) {
  uint8_t *p = FetchBytes(4);
  if (!p) return 0;
  *out = LoadU32(p);
  return 1;
}

int FetchI32(int32_t *out) {
  uint32_t u;
  if (!FetchU32(&u)) return 0;
  *out = int32_t(u);
  return 1;
}

uint16_t FetchCodeWord() {
  uint8_t *p = FetchBytes(2);
  return p ? LoadU16(p) : 0;
}

// The sum is made in 64 bits so that no offset can overflow it. For a field at bytes 10 to 13 the
// base is 14: offset -14 reaches byte 0 and -15 is a fault, as is a target equal to the block
// size.
int FetchJumpTarget(uint8_t **target) {
  int32_t offset;
  if (!FetchI32(&offset)) return 0;
  CallFrame *f = CurrentFrame();
  int64_t pos = int64_t(f->code - f->block->code) + offset;
  if (pos < 0 || pos >= int64_t(f->block->size)) {
    ScriptFault("ジャンプ先[%d]がオブジェクトの範囲外です", offset);
    return 0;
  }
  *target = f->block->code + pos;
  return 1;
}

// Leaves the frame's block as it is, so the target has to lie in that block, as those from
// FetchJumpTarget do.
int JumpTo(uint8_t *target) {
  CurrentFrame()->code = target;
  return 1;
}

// The length counts the final zero, so an empty string has length 1. The text is not copied; it
// points into the code.
int FetchStringOperand(const char **text, int32_t *size) {
  int16_t length;
  if (!FetchI16(&length)) return 0;
  if (length < 1) {
    ScriptFault("文字列定数の長さ[%d]が正しくありません", length);
    return 0;
  }
  uint8_t *p = FetchBytes(size_t(length));
  if (!p) return 0;
  if (p[length - 1] != 0) {
    ScriptFault("文字列定数が終端されていません");
    return 0;
  }
  *text = reinterpret_cast<const char *>(p);
  *size = length;
  return 1;
}

// Flags 0x1108, for example, give modifier 0, unary 1, scope 0, type 1 and two indexes. The hint
// stays a pointer to the operand's own bytes. The limit of three indexes matches the array that
// ExecuteElementLoad passes to TakeIndexes.
int FetchVarOperand(VarOperand *v, int element) {
  uint8_t *p = FetchBytes(8);
  if (!p) return 0;
  v->flags = LoadU16(p);
  v->hash = LoadU32(p + 2);
  v->hint = p + 6;
  v->modifier = v->flags & 7;
  v->unary = (v->flags >> 3) & 3;
  v->scope = (v->flags >> 5) & 7;
  v->type = (v->flags >> 8) & 7;
  v->indexCount = (v->flags >> 11) & 7;
  int bad = v->scope > SCOPE_LOCAL || v->type > (element ? TYPE_STRING : TYPE_STRING_ARRAY) ||
            (element && (v->indexCount < 1 || v->indexCount > 3));
  if (bad) {
    ScriptFault("変数の指定[%04X]が正しくありません", v->flags);
    return 0;
  }
  return 1;
}

int NeedValues(int32_t n) {
  if (FrameValueCount() >= n) return 1;
  ScriptFault("スタックの値が足りません");
  return 0;
}

// Null means either a local slot out of range, which is a fault, or a variable that does not exist
// yet. Callers tell them apart by the run state: only in the second case is it still RUN_GO.
Item *OperandVariable(const VarOperand &v) {
  if (v.scope == SCOPE_LOCAL) {
    Item *slot = LocalSlot(ReadSlotHint(v.hint));
    if (!slot) ScriptFault("ローカル変数[%d]がスタックの範囲外です", ReadSlotHint(v.hint));
    return slot;
  }
  Item pattern = MakeIntItem(0);
  pattern.hash = v.hash;
  pattern.scope = v.scope;
  return FindVariable(&pattern, v.hint);
}

// A fresh variable of the operand's hash, scope and type (the empty value).
static Item *CreateOperandVariable(const VarOperand &v, int32_t type) {
  Item fresh = MakeIntItem(0);
  fresh.hash = v.hash;
  fresh.scope = v.scope;
  fresh.type = type;
  InitValueStorage(&fresh);
  // On success the new variable owns the value's storage; on failure it is still ours to release.
  Item *var = FindOrCreateVariable(&fresh, v.hint);
  if (!var) ReleaseValue(&fresh);
  return var;
}

static const char kTypeMismatch[] = "発見した変数のタイプが違うエラー\nスタックに積まれて居ないのに参照したんではないか？";

ArrayObject *OperandArray(const VarOperand &v) {
  // Relies on the array types following one another in the order of their element types.
  int32_t arrayType = v.type + TYPE_INT_ARRAY;
  Item *var = OperandVariable(v);
  if (!var) {
    if (GetRunState() != RUN_GO) return nullptr;
    ScriptError("Array : イニシャライズされていない配列を参照しました");
    var = CreateOperandVariable(v, arrayType);
    if (!var) return nullptr;
  }
  if (var->type != arrayType) {
    ScriptError(kTypeMismatch);
    return nullptr;
  }
  return var->value.a;
}

// Pops from the top, so indexes[0] is the index pushed last. Floats are truncated; a value that is
// no number is released and counts as 0.
int TakeIndexes(const VarOperand &v, int32_t *indexes) {
  if (!NeedValues(v.indexCount)) return 0;
  ScriptThread *t = CurrentThread();
  CallFrame *f = CurrentFrame();
  for (int k = 0; k < v.indexCount; ++k) {
    Item &it = t->stack[--f->sp];
    if (it.type == TYPE_INT) indexes[k] = it.value.i;
    else if (it.type == TYPE_FLOAT) indexes[k] = FloatToIntTrunc(WordFloat(it.value));
    else {
      indexes[k] = 0;
      ReleaseValue(&it);
    }
  }
  return 1;
}

// Brings an index into 0 to d - 1: with d = 5, -1 gives 4 and 7 gives 2. d must be positive.
static int64_t Wrap(int32_t i, int32_t d) {
  int64_t r = int64_t(i) % d;
  return r < 0 ? r + d : r;
}

// An index out of range wraps round instead of failing. The first index runs along dim[2], whose
// elements are adjacent: with dimensions 2, 3, 4 and x = 1, 2, 1 the element is 1 + (2 + 1 * 3) *
// 4 = 21. Returns 0 when there is no element to address.
int ElementIndex(const ArrayObject *a, int count, const int32_t *x, int64_t *element) {
  if (!a || a->dim[0] == 0) ScriptError("配列が初期化されていません。");
  if (!a || a->dim[0] < 1 || a->dim[1] < 1 || a->dim[2] < 1) return 0;
  const int32_t *d = a->dim;
  if (count == 1) *element = Wrap(x[0], d[2]);
  else if (count == 2) *element = Wrap(x[0], d[2]) + Wrap(x[1], d[1]) * d[2];
  else *element = Wrap(x[0], d[2]) + (Wrap(x[1], d[1]) + Wrap(x[2], d[0]) * d[1]) * d[2];
  return 1;
}

int32_t FloatToIntTrunc(float f) {
  // The lower bound is the nearest float below -2^31, so -2^31 itself still converts; 2^31 does
  // not fit. NaN fails both comparisons.
  if (!(f > -2147483904.0f && f < 2147483648.0f)) return INT_MIN;  // NaN and out of range
  return int32_t(f);
}

// Integers beyond 2^24 may be rounded: 16777217 becomes 16777216.
float ItemAsFloat(const Item &item) {
  if (item.type == TYPE_INT) return float(item.value.i);
  if (item.type == TYPE_FLOAT) return WordFloat(item.value);
  return 0.0f;
}

// A load's modifier applied to a number word in place; returns the value to push
// with the unary operator applied.
static ValueWord LoadInt(ValueWord *w, int modifier, int unary) {
  // Modifiers 1 and 2 step the variable before its value is taken, 3 and 4 after; the unary
  // operator touches only the pushed value. A variable of 5 with modifier 3 and unary 1 becomes 6
  // and pushes -5. Unsigned arithmetic makes the steps wrap.
  uint32_t old = w->u, now = old;
  if (modifier == 1 || modifier == 3) now = old + 1;
  if (modifier == 2 || modifier == 4) now = old - 1;
  if (modifier >= 1 && modifier <= 4) SetWordBits(*w, now);
  uint32_t out = (modifier == 1 || modifier == 2) ? now : old;
  if (unary == 1) out = 0u - out;
  else if (unary == 2) out = out == 0;
  else if (unary == 3) out = ~out;
  ValueWord r;
  SetWordBits(r, out);
  return r;
}

static ValueWord LoadFloat(ValueWord *w, int modifier, int unary) {
  float old = WordFloat(*w), now = old;
  if (modifier == 1 || modifier == 3) now = old + 1.0f;
  if (modifier == 2 || modifier == 4) now = old - 1.0f;
  if (modifier >= 1 && modifier <= 4) SetWordFloat(*w, now);
  float out = (modifier == 1 || modifier == 2) ? now : old;
  if (unary == 1) out = -out;
  ValueWord r;
  SetWordFloat(r, out);
  return r;
}

// Stands in for a value that could not be loaded, so the stack keeps the depth the following code
// expects.
static void PushFresh(uint32_t hash, int32_t type) {
  Item fresh = MakeIntItem(0);
  fresh.hash = hash;
  fresh.type = type;
  InitValueStorage(&fresh);
  PushValue(fresh);
}

static void ExecuteLoad(uint16_t) {
  VarOperand v;
  if (!FetchVarOperand(&v, 0)) return;
  Item *var = OperandVariable(v);
  if (!var) {
    if (GetRunState() != RUN_GO) return;
    // Unlike a missing array in OperandArray, a missing variable is created without an error.
    if (!(var = CreateOperandVariable(v, v.type))) return;
  }
  int mismatch = v.type == TYPE_FLOAT ? !IsNumberType(var->type) : var->type != v.type;
  if (mismatch) ScriptError(kTypeMismatch);
  Item out = MakeIntItem(0);
  out.hash = var->hash;
  out.type = v.type;
  if (IsNumberType(v.type) && IsNumberType(var->type)) {
    out.value = v.type == TYPE_INT ? LoadInt(&var->value, v.modifier, v.unary) : LoadFloat(&var->value, v.modifier, v.unary);
  } else if (!mismatch) {
    CopyValueRef(&out, var);
    out.type = v.type;
  } else {
    PushFresh(var->hash, v.type);  // never read another type's word as an object
    return;
  }
  PushValue(out);
}

static void ExecuteElementLoad(uint16_t) {
  VarOperand v;
  int32_t indexes[3];
  // The indexes are popped before the array is looked up, so the failure path below also swaps
  // them for exactly one value.
  if (!FetchVarOperand(&v, 1) || !TakeIndexes(v, indexes)) return;
  ArrayObject *a = OperandArray(v);
  int64_t e = 0;
  if (GetRunState() != RUN_GO) return;
  if (!a || !ElementIndex(a, v.indexCount, indexes, &e)) {
    PushFresh(v.hash, v.type);
    return;
  }
  Item out = MakeIntItem(0);
  out.hash = v.hash;
  out.type = v.type;
  if (v.type == TYPE_INT) out.value = LoadInt(&a->elem[e], v.modifier, v.unary);
  else if (v.type == TYPE_FLOAT) out.value = LoadFloat(&a->elem[e], v.modifier, v.unary);
  else if (a->elem[e].s) {
    out.value.s = a->elem[e].s;
    // The pushed item shares the string object and needs a reference of its own.
    ++out.value.s->refCount;
  } else {
    PushFresh(v.hash, TYPE_STRING);  // an absent element reads as ""
    return;
  }
  PushValue(out);
}

static void ExecutePushInt(uint16_t) {
  int32_t v;
  if (FetchI32(&v)) PushInt(v);
}

static void ExecutePushString(uint16_t) {
  const char *text;
  int32_t size;
  if (FetchStringOperand(&text, &size)) PushStringBytes(text, size);
}

static void ExecutePushFloat(uint16_t) {
  uint32_t bits;
  if (!FetchU32(&bits)) return;
  Item it = MakeIntItem(0);
  it.type = TYPE_FLOAT;
  SetWordBits(it.value, bits);
  PushValue(it);
}

static void ExecuteReturnOp(uint16_t) { ExecuteReturn(); }

static void ExecuteJump(uint16_t) {
  uint8_t *target;
  if (FetchJumpTarget(&target)) JumpTo(target);
}

static void ExecuteBranch(uint16_t op) {
  uint8_t *target;
  if (!FetchJumpTarget(&target) || !NeedValues(1)) return;
  // Compared with 0 or 1 below, so it has to be exactly one of these. It is read before the pop,
  // which takes place whether or not the jump does.
  int truth = ValueIsTrue(*StackTop());
  PopValue();
  if (truth == (op == OP_jt)) JumpTo(target);
}

static void ExecutePop(uint16_t) {
  if (NeedValues(1)) PopValue();
}

static void ExecuteSwitch(uint16_t) {
  uint8_t *target;
  if (!FetchJumpTarget(&target) || !NeedValues(1)) return;
  Item value = *StackTop();
  // The value's ownership passes to the hidden variable where ExecuteCase looks it up; it is
  // released here only if that variable cannot be had.
  --CurrentFrame()->sp;  // moved, not released
  value.hash = kCaseVariableHash;
  value.scope = SCOPE_THREAD;
  if (!FindOrCreateVariable(&value, nullptr)) ReleaseValue(&value);
  JumpTo(target);
}

// Relation of the case value c to the switch value s: -1, 0 or 1, or 2 when the two
// cannot be compared (a string against a number, or arrays).
static int CaseRelation(const Item &c, const Item &s) {
  // Two integers are compared exactly, a mixed pair as floats, where NaN gives 2. Arrays are equal
  // only when they are the same object.
  if (IsNumberType(c.type) && IsNumberType(s.type)) {
    if (c.type == TYPE_INT && s.type == TYPE_INT) return c.value.i < s.value.i ? -1 : c.value.i > s.value.i;
    float a = ItemAsFloat(c), b = ItemAsFloat(s);
    if (a < b) return -1;
    if (a > b) return 1;
    return a == b ? 0 : 2;
  }
  if (c.type == TYPE_STRING && s.type == TYPE_STRING) {
    int r = SjisCompareNoCase(ItemText(c), ItemText(s));
    return r < 0 ? -1 : r > 0;
  }
  if (IsArrayType(c.type) && c.type == s.type && c.value.a == s.value.a) return 0;
  return 2;
}

// Jumps when the test fails and falls through into the case body when it holds. Case value 3
// against switch value 5 gives -1, so case_lt and case_le hold; a relation of 2 satisfies none of
// the tests. The case value is left on the stack.
static void ExecuteCase(uint16_t opcode) {
  uint8_t *target;
  if (!FetchJumpTarget(&target) || !NeedValues(1)) return;
  Item pattern = MakeIntItem(0);
  pattern.hash = kCaseVariableHash;
  pattern.scope = SCOPE_THREAD;
  Item *s = FindVariable(&pattern, nullptr);
  int r = s ? CaseRelation(*StackTop(), *s) : 2;
  int holds = 0;
  switch (opcode) {
    case OP_case_eq: holds = r == 0; break;
    case OP_case_gt: holds = r == 1; break;
    case OP_case_lt: holds = r == -1; break;
    case OP_case_le: holds = r == -1 || r == 0; break;
    case OP_case_ge: holds = r == 1 || r == 0; break;
  }
  if (!holds) JumpTo(target);
}

static void ExecuteJumpTable(uint16_t) {
  int16_t n;
  if (!FetchI16(&n)) return;
  if (n < 1) {
    ScriptFault("ジャンプテーブルの数[%d]が正しくありません", n);
    return;
  }
  uint8_t *table = FetchBytes(size_t(n) * 4);
  if (!table || !NeedValues(1)) return;
  const Item &top = *StackTop();
  int32_t index = top.type == TYPE_INT ? top.value.i : top.type == TYPE_FLOAT ? FloatToIntTrunc(WordFloat(top.value)) : 0;
  PopValue();
  // The last entry serves every index outside the table: with four entries, both -1 and 9 select
  // entry 3.
  if (index < 0 || index >= n) index = n - 1;
  CallFrame *f = CurrentFrame();
  // Each offset counts from the end of its own entry, so the code pointer is set to the chosen
  // entry and the normal jump fetch does the rest.
  f->code = table + 4 * size_t(index);
  uint8_t *target;
  if (FetchJumpTarget(&target)) JumpTo(target);
}

static void ExecuteLine(uint16_t) {
  int16_t line;
  if (!FetchI16(&line)) return;
  CallFrame *f = CurrentFrame();
  f->line = line;
  Hooks().marks.markLine(CurrentThread(), f, line);
  Hooks().debugger.lineCheck(line);
}

// Takes an armed hook at once when the thread already has the matching press.
static void TakePendingPress(int hook, uint32_t *press) {
  CallFrame *f = CurrentFrame();
  // A press without an armed hook stays pending. Taking it uses up both the hook and the press and
  // clears the frame's wait.
  if (!*press || !f->hook[hook]) return;
  f->code = f->hook[hook];
  f->hook[hook] = nullptr;
  f->wakeTime = 0;
  f->scratch = 0;
  *press = 0;
}

static void ExecuteArmHook(uint16_t opcode) {
  uint8_t *target;
  if (!FetchJumpTarget(&target)) return;
  ScriptThread *t = CurrentThread();
  CallFrame *f = CurrentFrame();
  if (opcode == OP_hook_all) {
    // All three hooks share one target, so with several presses pending each is used up and the
    // frame still ends at that target.
    f->hook[HOOK_DECIDE] = f->hook[HOOK_CANCEL] = f->hook[HOOK_SKIPKEY] = target;
    TakePendingPress(HOOK_DECIDE, &t->pressDecide);
    TakePendingPress(HOOK_SKIPKEY, &t->pressSkip);
    TakePendingPress(HOOK_CANCEL, &t->pressCancel);
    return;
  }
  int hook = opcode == OP_hook_decide ? HOOK_DECIDE : opcode == OP_hook_skip ? HOOK_SKIPKEY : HOOK_CANCEL;
  uint32_t *press = opcode == OP_hook_decide ? &t->pressDecide : opcode == OP_hook_skip ? &t->pressSkip : &t->pressCancel;
  f->hook[hook] = target;
  TakePendingPress(hook, press);
}

static void ExecuteClearHooks(uint16_t) {
  CallFrame *f = CurrentFrame();
  f->hook[0] = f->hook[1] = f->hook[2] = nullptr;
}

static void ExecuteSetSkipTarget(uint16_t) {
  uint8_t *target;
  if (FetchJumpTarget(&target)) CurrentFrame()->skipTarget = target;
}

static void ExecuteSkipGo(uint16_t) {
  ScriptThread *t = CurrentThread();
  // Searches from the innermost frame outwards for a skip target ahead of the frame's code; one
  // already passed is left set. Only the found frame is redirected and the depth stays the same,
  // so an outer frame goes on at its target once the inner ones have returned.
  for (int k = t->depth; k >= 0; --k) {
    CallFrame *f = &t->frames[k];
    if (f->skipTarget && f->code && uintptr_t(f->skipTarget) > uintptr_t(f->code)) {
      if (Holds(f->block, f->skipTarget)) f->code = f->skipTarget;
      else SetFrameCode(f, f->skipTarget);
      f->skipTarget = nullptr;
      f->wakeTime = 0;
      f->scratch = 0;
      return;
    }
  }
}

static void ExecuteSetReturnHook(uint16_t) {
  uint8_t *target;
  if (!FetchJumpTarget(&target)) return;
  CallFrame *f = CurrentFrame();
  // ExecuteReturn goes on here instead of leaving the frame.
  f->returnHook = target;
  f->wakeTime = 0;
  f->scratch = 0;
}

static void ExecuteConversion(uint16_t op) {
  int toInt = op == OP_ftoi;
  if (!NeedValues(1)) return;
  Item *top = StackTop();
  if (toInt && top->type == TYPE_FLOAT) {
    // Read out before the type and the word are overwritten in place. 3.7 becomes 3 and -3.7
    // becomes -3; values of other types pass through unchanged.
    int32_t v = FloatToIntTrunc(WordFloat(top->value));
    top->type = TYPE_INT;
    SetWordInt(top->value, v);
  } else if (!toInt && top->type == TYPE_INT) {
    float v = float(top->value.i);
    top->type = TYPE_FLOAT;
    SetWordFloat(top->value, v);
  }
}

static void ExecuteText(uint16_t op) {
  int command = op == OP_textcmd;
  const char *text;
  int32_t size;
  if (!FetchStringOperand(&text, &size)) return;
  TextHooks &h = Hooks().text;
  if (command) h.textCommand(text, size);
  else h.appendMessageText(text, size);
}

static void ExecuteTextDraw(uint16_t) { Hooks().text.drawMessageText(); }

// A value listed twice would not compile, as it would repeat a case label. An undefined opcode is
// an error but no fault, so the thread goes on right after the opcode word.
void ExecuteInstruction(uint16_t op) {
  switch (op) {
#define OPCODE_CASE(name, value, operands, handler) \
  case value:                                       \
    handler(op);                                    \
    return;
    DORVAK_OPCODES(OPCODE_CASE)
#undef OPCODE_CASE
    default:
      ScriptError("コード[%04X]は定義されていません", unsigned(op));
      return;
  }
}

// One instruction the plain way, with the frame's checks; returns 0 when the turn has
// to end because the frame ran off its code.
static int PlainStep() {
  CallFrame *f = CurrentFrame();
  if (!f->code) {  // a frame being unwound
    ExecuteReturn();
    return 1;
  }
  // The code pointer may have moved to another block since the last step; FetchBytes measures
  // against f->block, so that has to be corrected first.
  if (!Holds(f->block, f->code)) {
    const CodeBlock *b = FindCodeBlock(f->code);
    if (!b) {  // ran off its block (the frame keeps the block for the error's location)
      ScriptFault(kCodeOutside);
      return 0;
    }
    f->block = b;
  }
  uint8_t *p = FetchBytes(2);
  if (!p) return 0;
  uint16_t op = LoadU16(p);
  // The code pointer is already past the opcode here, which is why its address p is passed along.
  if (g_interp.trace) g_interp.trace(f, p, op);
  ExecuteInstruction(op);
  return 1;
}

void RunThreadTurn() {
  // Tested once per turn, so a trace switched on during an untraced turn misses the fast steps
  // until the next one.
  if (g_interp.trace) {  // every instruction named: no fast steps
    while (GetRunState() == RUN_GO && PlainStep()) {
    }
    return;
  }
  while (GetRunState() == RUN_GO) {
    RunFastSteps();
    // Each round tries one plain instruction, so the loop moves on even when the fast steps
    // execute nothing.
    if (!PlainStep()) return;
  }
}
