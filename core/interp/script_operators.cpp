// Operator instructions on the top of the operand stack. Binary operators take the left
// operand from the slot below the top and the right one from the top; the result
// replaces the left operand. Operands of another kind than the operator's are reported
// and taken as a neutral value (0 or ""), never as an object.
#include <string.h>

#include "core/interp/script_arith.h"
#include "core/interp/script_error.h"
#include "core/interp/script_exec.h"
#include "core/interp/script_ops.h"
#include "core/interp/script_stack.h"
#include "core/interp/script_thread.h"
#include "core/util/sjis.h"

enum OperatorKind {
  OP_INT,          // raw 32-bit signed values; the left operand's type word is kept
  OP_INT_COMPARE,  // ints; an int result
  OP_FLOAT,        // ints converted to float; a float result
  OP_FLOAT_COMPARE,
  OP_STRING_COMPARE,  // without regard to case, Shift_JIS aware; an int result
  OP_CONCAT,
  OP_ARRAY_COMPARE,  // the same array object or not
  OP_INT_UNARY,
  OP_FLOAT_NEGATE,
  OP_NOTHING,
};

// Order of two operands: -1 less, 0 equal, 1 greater, 2 unordered (NaN, other arrays).
typedef int32_t (*OrderResult)(int order);
static int32_t Le(int o) { return o == -1 || o == 0; }
static int32_t Lt(int o) { return o == -1; }
static int32_t LtMinus(int o) { return o == -1 ? -1 : 0; }
static int32_t Ge(int o) { return o == 1 || o == 0; }
static int32_t GeMinus(int o) { return (o == 1 || o == 0) ? -1 : 0; }
static int32_t Gt(int o) { return o == 1; }
static int32_t Eq(int o) { return o == 0; }
static int32_t Ne(int o) { return o != 0; }

static int32_t LogicalNot(int32_t a, int32_t) { return a == 0; }
static int32_t BitwiseNot(int32_t a, int32_t) { return ~a; }
static int32_t Negate(int32_t a, int32_t) { return IntSub(0, a); }

struct OperatorRow {
  uint16_t opcode;
  OperatorKind kind;
  int32_t (*intOp)(int32_t, int32_t);
  float (*floatOp)(float, float);
  OrderResult result;
  int32_t arrayType;
};

static const OperatorRow kOperators[] = {
    {0x100, OP_INT, IntMul}, {0x101, OP_FLOAT, nullptr, FloatMul},
    {0x108, OP_INT, IntDiv}, {0x109, OP_FLOAT, nullptr, FloatDiv},
    {0x110, OP_INT, IntMod},
    {0x118, OP_INT, IntAdd}, {0x119, OP_FLOAT, nullptr, FloatAdd}, {0x11A, OP_CONCAT},
    {0x120, OP_INT, IntSub}, {0x121, OP_FLOAT, nullptr, FloatSub},
    {0x128, OP_INT, IntShr}, {0x130, OP_INT, IntShl},
    {0x138, OP_INT_COMPARE, nullptr, nullptr, Le}, {0x139, OP_FLOAT_COMPARE, nullptr, nullptr, Le},
    {0x13A, OP_STRING_COMPARE, nullptr, nullptr, Le},
    {0x140, OP_INT_COMPARE, nullptr, nullptr, Lt}, {0x141, OP_FLOAT_COMPARE, nullptr, nullptr, LtMinus},
    {0x142, OP_STRING_COMPARE, nullptr, nullptr, Lt},
    {0x148, OP_INT_COMPARE, nullptr, nullptr, GeMinus}, {0x149, OP_FLOAT_COMPARE, nullptr, nullptr, GeMinus},
    {0x14A, OP_STRING_COMPARE, nullptr, nullptr, Ge},
    {0x150, OP_INT_COMPARE, nullptr, nullptr, Gt}, {0x151, OP_FLOAT_COMPARE, nullptr, nullptr, Gt},
    {0x152, OP_STRING_COMPARE, nullptr, nullptr, Gt},
    {0x158, OP_INT_COMPARE, nullptr, nullptr, Eq}, {0x159, OP_FLOAT_COMPARE, nullptr, nullptr, Eq},
    {0x15A, OP_STRING_COMPARE, nullptr, nullptr, Eq},
    {0x15B, OP_ARRAY_COMPARE, nullptr, nullptr, Eq, TYPE_INT_ARRAY},
    {0x15C, OP_ARRAY_COMPARE, nullptr, nullptr, Eq, TYPE_FLOAT_ARRAY},
    {0x15D, OP_ARRAY_COMPARE, nullptr, nullptr, Eq, TYPE_STRING_ARRAY},
    {0x160, OP_INT_COMPARE, nullptr, nullptr, Ne}, {0x161, OP_FLOAT_COMPARE, nullptr, nullptr, Ne},
    {0x162, OP_STRING_COMPARE, nullptr, nullptr, Ne},
    {0x163, OP_ARRAY_COMPARE, nullptr, nullptr, Ne, TYPE_INT_ARRAY},
    {0x164, OP_ARRAY_COMPARE, nullptr, nullptr, Ne, TYPE_FLOAT_ARRAY},
    {0x165, OP_ARRAY_COMPARE, nullptr, nullptr, Ne, TYPE_STRING_ARRAY},
    {0x168, OP_INT, IntXor}, {0x170, OP_INT, IntLogicalAnd}, {0x178, OP_INT, IntLogicalOr},
    {0x180, OP_INT, IntAnd}, {0x188, OP_INT, IntOr},
    {0x190, OP_INT_UNARY, LogicalNot}, {0x191, OP_NOTHING}, {0x198, OP_INT_UNARY, BitwiseNot},
    {0x1A0, OP_INT_UNARY, Negate}, {0x1A1, OP_FLOAT_NEGATE}, {0x1A8, OP_NOTHING}, {0x1A9, OP_NOTHING},
};

static const OperatorRow *FindOperator(uint16_t opcode) {
  static const OperatorRow *index[0x1AA - 0x100];
  static int built;
  if (!built) {
    for (const OperatorRow &r : kOperators) index[r.opcode - 0x100] = &r;
    built = 1;
  }
  return (opcode >= 0x100 && opcode < 0x1AA) ? index[opcode - 0x100] : nullptr;
}

static void ReportOperand(uint16_t opcode) { ScriptError("演算子[%04X]の値のタイプが違います", unsigned(opcode)); }

// A number operand as it is; anything else is reported, released and becomes int 0.
static void NeedNumber(Item *it, uint16_t opcode) {
  if (IsNumberType(it->type)) return;
  ReportOperand(opcode);
  ReleaseValue(it);
  *it = MakeIntItem(0);
}

static const char *OperandText(const Item &it, uint16_t opcode, int *reported) {
  if (it.type == TYPE_STRING) return ItemText(it);
  if (!*reported) ReportOperand(opcode);
  *reported = 1;
  return "";
}

static int Order(int32_t a, int32_t b) { return a < b ? -1 : a > b; }
static int Order(float a, float b) { return a < b ? -1 : a > b ? 1 : a == b ? 0 : 2; }

// Replaces both operands with a new value of its own.
static void ReplaceOperands(const Item &result) {
  PopValue();
  PopValue();
  PushValue(result);
}

static void Binary(const OperatorRow &row) {
  Item *l = StackSlot(StackPointer() - 2);
  Item *r = StackSlot(StackPointer() - 1);
  switch (row.kind) {
    case OP_INT:
    case OP_INT_COMPARE:
    case OP_FLOAT:
    case OP_FLOAT_COMPARE: {
      NeedNumber(l, row.opcode);
      NeedNumber(r, row.opcode);
      if (row.kind == OP_INT) SetWordInt(l->value, row.intOp(l->value.i, r->value.i));
      else if (row.kind == OP_INT_COMPARE) *l = MakeIntItem(row.result(Order(l->value.i, r->value.i)));
      else if (row.kind == OP_FLOAT) *l = MakeFloatItem(row.floatOp(ItemAsFloat(*l), ItemAsFloat(*r)));
      else *l = MakeIntItem(row.result(Order(ItemAsFloat(*l), ItemAsFloat(*r))));
      --CurrentFrame()->sp;  // the right operand is a number: nothing to release
      return;
    }
    case OP_STRING_COMPARE: {
      int reported = 0;
      int c = SjisCompareNoCase(OperandText(*l, row.opcode, &reported), OperandText(*r, row.opcode, &reported));
      ReplaceOperands(MakeIntItem(row.result(c < 0 ? -1 : c > 0)));
      return;
    }
    case OP_CONCAT: {
      int reported = 0;
      const char *a = OperandText(*l, row.opcode, &reported), *b = OperandText(*r, row.opcode, &reported);
      int64_t la = l->type == TYPE_STRING ? ItemTextSize(*l) - 1 : 0, lb = r->type == TYPE_STRING ? ItemTextSize(*r) : 1;
      Item out = MakeIntItem(0);
      out.type = TYPE_STRING;
      out.value.s = la + lb <= 0x7FFFFF00 ? NewStringObject(nullptr, int32_t(la + lb)) : nullptr;
      if (out.value.s) {
        memcpy(out.value.s->text, a, size_t(la));
        memcpy(out.value.s->text + la, b, size_t(lb));
      }
      ReplaceOperands(out);
      return;
    }
    case OP_ARRAY_COMPARE: {
      int arrays = l->type == row.arrayType && r->type == row.arrayType;
      if (!arrays) ReportOperand(row.opcode);
      ReplaceOperands(MakeIntItem(row.result(arrays && l->value.a == r->value.a ? 0 : 2)));
      return;
    }
    default:
      return;
  }
}

int ExecuteOperator(uint16_t opcode) {
  const OperatorRow *row = FindOperator(opcode);
  if (!row) return 0;
  if (row->kind == OP_NOTHING) return 1;
  int unary = row->kind == OP_INT_UNARY || row->kind == OP_FLOAT_NEGATE;
  if (!NeedValues(unary ? 1 : 2)) return 1;
  if (!unary) {
    Binary(*row);
    return 1;
  }
  Item *top = StackTop();
  NeedNumber(top, opcode);
  if (row->kind == OP_INT_UNARY) SetWordInt(top->value, row->intOp(top->value.i, 0));
  else *top = MakeFloatItem(-ItemAsFloat(*top));
  return 1;
}
