// Store instructions: plain and compound assignment to variables and to array
// elements, each in a keep form (the value stays as the expression's value) and a pop
// form (opcode + 0x60). A value of the wrong kind for a compound store, an append or
// an element store (a string or array where a number belongs, or the reverse) is
// reported and replaced by a fresh value of the instruction's type.
#include <string.h>

#include "core/interp/script_arith.h"
#include "core/interp/interp_loop.h"
#include "core/interp/script_error.h"
#include "core/interp/script_exec.h"
#include "core/interp/opcodes.h"
#include "core/interp/script_ops.h"
#include "core/interp/script_stack.h"
#include "core/interp/script_thread.h"
#include "core/interp/script_vars.h"

enum StoreKind {
  ST_SET_INT,    // a float on top is truncated first
  ST_SET_FLOAT,  // an int on top is converted first
  ST_SET_REF,    // strings and arrays: a new reference
  ST_INT,        // compound, int
  ST_FLOAT,      // compound, float
  ST_APPEND,     // string +=
};

struct StoreRow {
  uint16_t keep;  // the pop form is keep + 0x60
  StoreKind kind;
  int32_t element;  // element stores: the element type (0 int, 1 float, 2 string); -1 for variables
  int32_t (*intOp)(int32_t, int32_t);
  float (*floatOp)(float, float);
};

static const StoreRow kStores[] = {
    {OP_st_set_i, ST_SET_INT, -1}, {OP_st_set_f, ST_SET_FLOAT, -1}, {OP_st_set_s, ST_SET_REF, -1}, {OP_st_set_ia, ST_SET_REF, -1},
    {OP_st_set_fa, ST_SET_REF, -1}, {OP_st_set_sa, ST_SET_REF, -1},
    {OP_st_mul_i, ST_INT, -1, IntMul}, {OP_st_mul_f, ST_FLOAT, -1, nullptr, FloatMul},
    {OP_st_div_i, ST_INT, -1, IntDiv}, {OP_st_div_f, ST_FLOAT, -1, nullptr, FloatDiv},
    {OP_st_mod_i, ST_INT, -1, IntMod},
    {OP_st_add_i, ST_INT, -1, IntAdd}, {OP_st_add_f, ST_FLOAT, -1, nullptr, FloatAdd}, {OP_st_add_s, ST_APPEND, -1},
    {OP_st_sub_i, ST_INT, -1, IntSub}, {OP_st_sub_f, ST_FLOAT, -1, nullptr, FloatSub},
    {OP_st_shl_i, ST_INT, -1, IntShl}, {OP_st_shr_i, ST_INT, -1, IntShr},
    {OP_st_and_i, ST_INT, -1, IntAnd}, {OP_st_xor_i, ST_INT, -1, IntXor}, {OP_st_or_i, ST_INT, -1, IntOr},
    // Element stores: plain int and float stores copy the 32 bits unchanged.
    {OP_ste_set_i, ST_SET_INT, TYPE_INT}, {OP_ste_set_f, ST_SET_FLOAT, TYPE_FLOAT}, {OP_ste_set_s, ST_SET_REF, TYPE_STRING},
    {OP_ste_mul_i, ST_INT, TYPE_INT, IntMul}, {OP_ste_mul_f, ST_FLOAT, TYPE_FLOAT, nullptr, FloatMul},
    {OP_ste_div_i, ST_INT, TYPE_INT, IntDiv}, {OP_ste_div_f, ST_FLOAT, TYPE_FLOAT, nullptr, FloatDivElement},
    {OP_ste_mod_i, ST_INT, TYPE_INT, IntMod},
    {OP_ste_add_i, ST_INT, TYPE_INT, IntAdd}, {OP_ste_add_f, ST_FLOAT, TYPE_FLOAT, nullptr, FloatAdd},
    {OP_ste_add_s, ST_APPEND, TYPE_STRING},
    {OP_ste_sub_i, ST_INT, TYPE_INT, IntSub}, {OP_ste_sub_f, ST_FLOAT, TYPE_FLOAT, nullptr, FloatSub},
    {OP_ste_shl_i, ST_INT, TYPE_INT, IntShl}, {OP_ste_shr_i, ST_INT, TYPE_INT, IntShr},
    {OP_ste_and_i, ST_INT, TYPE_INT, IntAnd}, {OP_ste_xor_i, ST_INT, TYPE_INT, IntXor}, {OP_ste_or_i, ST_INT, TYPE_INT, IntOr},
};

static const StoreRow *FindStore(uint16_t opcode, int *pop) {
  static const StoreRow *index[OP_stpe_or_i + 1 - OP_st_set_i];
  static int built;
  if (!built) {
    for (const StoreRow &r : kStores) index[r.keep - OP_st_set_i] = index[r.keep + 0x60 - OP_st_set_i] = &r;
    built = 1;
  }
  if (opcode < OP_st_set_i || opcode > OP_stpe_or_i) return nullptr;
  const StoreRow *row = index[opcode - OP_st_set_i];
  if (row) *pop = opcode != row->keep;
  return row;
}

static void ReportValue(uint16_t opcode) { ScriptError("代入[%04X]の値のタイプが違います", unsigned(opcode)); }

// Makes *it a value of the wanted kind: numbers for int and float forms, a string for
// string forms; otherwise reports and puts the fresh value of type in its place.
static void NeedKind(Item *it, int wantString, int32_t type, uint16_t opcode) {
  int ok = wantString ? it->type == TYPE_STRING : IsNumberType(it->type);
  if (ok) return;
  ReportValue(opcode);
  ReleaseValue(it);
  uint32_t hash = it->hash;
  int32_t scope = it->scope;
  *it = MakeIntItem(0);
  it->hash = hash;
  it->scope = scope;
  it->type = type;
  InitValueStorage(it);
}

// A new string holding a's text followed by b's.
static StringObject *Concat(const Item &a, const Item &b) {
  int64_t la = ItemTextSize(a) - 1, lb = ItemTextSize(b);
  StringObject *s = la + lb <= 0x7FFFFF00 ? NewStringObject(nullptr, int32_t(la + lb)) : nullptr;
  if (s) {
    memcpy(s->text, ItemText(a), size_t(la));
    memcpy(s->text + la, ItemText(b), size_t(lb));
  }
  return s;
}

static void PushNewString(StringObject *s) {
  Item out = MakeIntItem(0);
  out.type = TYPE_STRING;
  out.value.s = s;
  if (s) ++s->refCount;  // shared by the variable (or element) and the stack
  PushValue(out);
}

// The variable of a store, created with the given empty value when missing.
static Item *StoreTarget(const VarOperand &v, int32_t type) {
  Item *var = OperandVariable(v);
  if (var || GetRunState() != RUN_GO) return var;
  Item fresh = MakeIntItem(0);
  fresh.hash = v.hash;
  fresh.scope = v.scope;
  fresh.type = type;
  InitValueStorage(&fresh);
  var = FindOrCreateVariable(&fresh, v.hint);
  if (!var) ReleaseValue(&fresh);
  return var;
}

// A local variable that a store writes lies below the value it consumes: a slot hint
// that names the value itself is a fault.
static int LocalBelowValue(const VarOperand &v) {
  if (v.scope != SCOPE_LOCAL) return 1;
  CallFrame *f = CurrentFrame();
  int64_t index = int64_t(f->base) + ReadSlotHint(v.hint);
  if (index >= 0 && index < int64_t(f->sp) - 1) return 1;
  ScriptFault("ローカル変数[%d]がスタックの範囲外です", ReadSlotHint(v.hint));
  return 0;
}

static void EndStore(int pop) {
  if (pop) PopValue();
}

static void VariableStore(const StoreRow &row, const VarOperand &v, int pop, uint16_t opcode) {
  if (!LocalBelowValue(v)) return;
  Item *top = StackTop();
  if (row.kind == ST_SET_INT || row.kind == ST_SET_FLOAT || row.kind == ST_SET_REF) {
    if (row.kind == ST_SET_INT && top->type == TYPE_FLOAT) *top = MakeIntItem(FloatToIntTrunc(WordFloat(top->value)));
    if (row.kind == ST_SET_FLOAT && top->type == TYPE_INT) *top = MakeFloatItem(float(top->value.i));
    Item copy;
    CopyValueRef(&copy, top);  // the variable takes the value with its own type
    copy.hash = v.hash;
    copy.scope = v.scope;
    Item *var = v.scope == SCOPE_LOCAL ? OperandVariable(v) : FindOrCreateVariable(&copy, v.hint);
    if (!var) {
      ReleaseValue(&copy);
      return;
    }
    if (v.scope == SCOPE_LOCAL) {
      ReleaseValue(var);
      *var = copy;
    }
    EndStore(pop);
    return;
  }
  if (row.kind == ST_APPEND) {
    NeedKind(top, 1, TYPE_STRING, opcode);
    Item right = *StackTop();
    Item *var = StoreTarget(v, TYPE_STRING);
    if (!var) return;
    NeedKind(var, 1, TYPE_STRING, opcode);
    StringObject *joined = Concat(*var, right);
    ReleaseValue(var);
    var->type = TYPE_STRING;
    var->value.p = nullptr;
    var->value.s = joined;
    PopValue();  // the right operand
    if (!pop) PushNewString(joined);
    return;
  }
  int isFloat = row.kind == ST_FLOAT;
  NeedKind(top, 0, isFloat ? TYPE_FLOAT : TYPE_INT, opcode);
  int32_t topType = StackTop()->type;
  Item *var = StoreTarget(v, topType);
  if (!var) return;
  NeedKind(var, 0, isFloat ? TYPE_FLOAT : TYPE_INT, opcode);
  top = StackTop();
  if (isFloat) {
    // The variable's 32 bits are read as a float, as a float load reads an int variable.
    float r = row.floatOp(WordFloat(var->value), ItemAsFloat(*top));
    SetWordFloat(var->value, r);
    SetWordFloat(top->value, r);
  } else {
    int32_t r = row.intOp(var->value.i, top->value.i);
    SetWordInt(var->value, r);
    SetWordInt(top->value, r);
  }
  EndStore(pop);
}

static void ElementStore(const StoreRow &row, const VarOperand &v, int pop, uint16_t opcode) {
  if ((row.element == TYPE_STRING) != (v.type == TYPE_STRING)) {
    ScriptFault("代入[%04X]の配列のタイプ[%d]が正しくありません", unsigned(opcode), v.type);
    return;
  }
  int32_t indexes[3];
  if (!NeedValues(v.indexCount + 1) || !TakeIndexes(v, indexes) || !LocalBelowValue(v)) return;
  ArrayObject *a = OperandArray(v);
  if (GetRunState() != RUN_GO) return;
  int64_t e = 0;
  if (!a || !ElementIndex(a, v.indexCount, indexes, &e)) {
    EndStore(pop);
    return;
  }
  ValueWord &elem = a->elem[e];
  Item *top = StackTop();
  NeedKind(top, row.element == TYPE_STRING, row.element, opcode);
  top = StackTop();
  switch (row.kind) {
    case ST_SET_INT:
    case ST_SET_FLOAT:
      SetWordBits(elem, top->value.u);
      break;
    case ST_SET_REF:
      ReleaseStringObject(elem.s);
      elem.p = nullptr;
      elem.s = top->value.s;
      if (elem.s) ++elem.s->refCount;
      break;
    case ST_INT:
      SetWordInt(elem, row.intOp(elem.i, top->value.i));
      break;
    case ST_FLOAT:
      SetWordFloat(elem, row.floatOp(WordFloat(elem), ItemAsFloat(*top)));
      break;
    case ST_APPEND: {
      Item old = MakeIntItem(0);
      old.type = TYPE_STRING;
      old.value.s = elem.s;
      StringObject *joined = Concat(old, *top);
      ReleaseStringObject(elem.s);
      elem.p = nullptr;
      elem.s = joined;
      PopValue();
      if (!pop) PushNewString(joined);
      return;
    }
  }
  EndStore(pop);  // the keep form leaves the right operand, not the result
}

void ExecuteStore(uint16_t opcode) {
  int pop = 0;
  const StoreRow *row = FindStore(opcode, &pop);
  VarOperand v;
  if (!row || !FetchVarOperand(&v, row->element >= 0)) return;
  if (row->element >= 0) ElementStore(*row, v, pop, opcode);
  else if (NeedValues(1)) VariableStore(*row, v, pop, opcode);
}
