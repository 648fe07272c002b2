// Operator instructions on the top of the operand stack. Binary operators take the left
// operand from the slot below the top and the right one from the top; the result
// replaces the left operand. Operands of another kind than the operator's are reported
// and taken as a neutral value (0 or ""), never as an object.
#include <string.h>

#include "core/interp/script_arith.h"
#include "core/interp/script_error.h"
#include "core/interp/script_exec.h"
#include "core/interp/opcodes.h"
#include "core/interp/script_ops.h"
#include "core/interp/script_stack.h"
#include "core/interp/script_thread.h"
#include "core/util/sjis.h"

// The kind decides which function pointer of a row is read. The two unary kinds are carried out in
// ExecuteOperator, the other working kinds in Binary.
enum OperatorKind {
  KIND_INT,          // raw 32-bit signed values; the left operand's type word is kept
  KIND_INT_COMPARE,  // ints; an int result
  KIND_FLOAT,        // ints converted to float; a float result
  KIND_FLOAT_COMPARE,
  KIND_STRING_COMPARE,  // without regard to case, Shift_JIS aware; an int result
  KIND_CONCAT,
  KIND_ARRAY_COMPARE,  // the same array object or not
  KIND_INT_UNARY,
  KIND_FLOAT_NEGATE,
  KIND_NOTHING,
};

// Order of two operands: -1 less, 0 equal, 1 greater, 2 unordered (NaN, other arrays).
typedef int32_t (*OrderResult)(int order);
// Order 2 fails every test below except Ne, so a comparison with NaN gives 0 for all operators but
// "not equal".
static int32_t Le(int o) { return o == -1 || o == 0; }
static int32_t Lt(int o) { return o == -1; }
// True is -1 here and in GeMinus, but 1 in the other tests. A script can see the difference:
// BitwiseNot turns -1 into 0 but 1 into -2.
static int32_t LtMinus(int o) { return o == -1 ? -1 : 0; }
static int32_t Ge(int o) { return o == 1 || o == 0; }
static int32_t GeMinus(int o) { return (o == 1 || o == 0) ? -1 : 0; }
static int32_t Gt(int o) { return o == 1; }
static int32_t Eq(int o) { return o == 0; }
static int32_t Ne(int o) { return o != 0; }

// The unused second parameter gives the unary functions the same signature as the binary ones, so
// both fit in intOp.
static int32_t LogicalNot(int32_t a, int32_t) { return a == 0; }
static int32_t BitwiseNot(int32_t a, int32_t) { return ~a; }
// Plain -a would overflow for -2147483648, so the subtraction is left to IntSub.
static int32_t Negate(int32_t a, int32_t) { return IntSub(0, a); }

// Members a row leaves out are null or 0. The kind must therefore match the function pointer that
// is filled in, because the pointer is called without a check.
struct OperatorRow {
  uint16_t opcode;
  OperatorKind kind;
  int32_t (*intOp)(int32_t, int32_t);
  float (*floatOp)(float, float);
  OrderResult result;
  int32_t arrayType;
};

// The order of rows is free, since FindOperator indexes them by opcode. Each opcode must lie
// between OP_mul_i and OP_nop_1a9, or building the index would write outside its array; of two
// rows with one opcode the later would win.
static const OperatorRow kOperators[] = {
    {OP_mul_i, KIND_INT, IntMul}, {OP_mul_f, KIND_FLOAT, nullptr, FloatMul},
    {OP_div_i, KIND_INT, IntDiv}, {OP_div_f, KIND_FLOAT, nullptr, FloatDiv},
    {OP_mod_i, KIND_INT, IntMod},
    {OP_add_i, KIND_INT, IntAdd}, {OP_add_f, KIND_FLOAT, nullptr, FloatAdd}, {OP_add_s, KIND_CONCAT},
    {OP_sub_i, KIND_INT, IntSub}, {OP_sub_f, KIND_FLOAT, nullptr, FloatSub},
    {OP_shr_i, KIND_INT, IntShr}, {OP_shl_i, KIND_INT, IntShl},
    {OP_le_i, KIND_INT_COMPARE, nullptr, nullptr, Le}, {OP_le_f, KIND_FLOAT_COMPARE, nullptr, nullptr, Le},
    {OP_le_s, KIND_STRING_COMPARE, nullptr, nullptr, Le},
    {OP_lt_i, KIND_INT_COMPARE, nullptr, nullptr, Lt}, {OP_lt_f, KIND_FLOAT_COMPARE, nullptr, nullptr, LtMinus},
    {OP_lt_s, KIND_STRING_COMPARE, nullptr, nullptr, Lt},
    {OP_ge_i, KIND_INT_COMPARE, nullptr, nullptr, GeMinus}, {OP_ge_f, KIND_FLOAT_COMPARE, nullptr, nullptr, GeMinus},
    {OP_ge_s, KIND_STRING_COMPARE, nullptr, nullptr, Ge},
    {OP_gt_i, KIND_INT_COMPARE, nullptr, nullptr, Gt}, {OP_gt_f, KIND_FLOAT_COMPARE, nullptr, nullptr, Gt},
    {OP_gt_s, KIND_STRING_COMPARE, nullptr, nullptr, Gt},
    {OP_eq_i, KIND_INT_COMPARE, nullptr, nullptr, Eq}, {OP_eq_f, KIND_FLOAT_COMPARE, nullptr, nullptr, Eq},
    {OP_eq_s, KIND_STRING_COMPARE, nullptr, nullptr, Eq},
    {OP_eq_ia, KIND_ARRAY_COMPARE, nullptr, nullptr, Eq, TYPE_INT_ARRAY},
    {OP_eq_fa, KIND_ARRAY_COMPARE, nullptr, nullptr, Eq, TYPE_FLOAT_ARRAY},
    {OP_eq_sa, KIND_ARRAY_COMPARE, nullptr, nullptr, Eq, TYPE_STRING_ARRAY},
    {OP_ne_i, KIND_INT_COMPARE, nullptr, nullptr, Ne}, {OP_ne_f, KIND_FLOAT_COMPARE, nullptr, nullptr, Ne},
    {OP_ne_s, KIND_STRING_COMPARE, nullptr, nullptr, Ne},
    {OP_ne_ia, KIND_ARRAY_COMPARE, nullptr, nullptr, Ne, TYPE_INT_ARRAY},
    {OP_ne_fa, KIND_ARRAY_COMPARE, nullptr, nullptr, Ne, TYPE_FLOAT_ARRAY},
    {OP_ne_sa, KIND_ARRAY_COMPARE, nullptr, nullptr, Ne, TYPE_STRING_ARRAY},
    {OP_xor_i, KIND_INT, IntXor}, {OP_land_i, KIND_INT, IntLogicalAnd}, {OP_lor_i, KIND_INT, IntLogicalOr},
    {OP_and_i, KIND_INT, IntAnd}, {OP_or_i, KIND_INT, IntOr},
    {OP_lnot_i, KIND_INT_UNARY, LogicalNot}, {OP_nop_191, KIND_NOTHING}, {OP_bnot_i, KIND_INT_UNARY, BitwiseNot},
    {OP_neg_i, KIND_INT_UNARY, Negate}, {OP_neg_f, KIND_FLOAT_NEGATE}, {OP_nop_1a8, KIND_NOTHING}, {OP_nop_1a9, KIND_NOTHING},
};

// The index is filled on the first call. Opcodes in the range without a row keep the null of
// static storage, so they look the same to the caller as opcodes outside it.
static const OperatorRow *FindOperator(uint16_t opcode) {
  static const OperatorRow *index[OP_nop_1a9 + 1 - OP_mul_i];
  static int built;
  if (!built) {
    for (const OperatorRow &r : kOperators) index[r.opcode - OP_mul_i] = &r;
    built = 1;
  }
  return (opcode >= OP_mul_i && opcode <= OP_nop_1a9) ? index[opcode - OP_mul_i] : nullptr;
}

static void ReportOperand(uint16_t opcode) { ScriptError("演算子[%04X]の値のタイプが違います", unsigned(opcode)); }

// A number operand as it is; anything else is reported, released and becomes int 0.
static void NeedNumber(Item *it, uint16_t opcode) {
  // This does not tell int from float: an int operator given the float 1.0 works on its bits,
  // 0x3F800000.
  if (IsNumberType(it->type)) return;
  ReportOperand(opcode);
  // The release must come before the overwrite, which would lose the only pointer to the string or
  // array.
  ReleaseValue(it);
  *it = MakeIntItem(0);
}

// Both operands of an instruction share the reported flag, so two wrong operands give one message.
// The text still belongs to the item and must be used before the operands are popped.
static const char *OperandText(const Item &it, uint16_t opcode, int *reported) {
  if (it.type == TYPE_STRING) return ItemText(it);
  if (!*reported) ReportOperand(opcode);
  *reported = 1;
  return "";
}

static int Order(int32_t a, int32_t b) { return a < b ? -1 : a > b; }
// NaN fails all three comparisons and so ends at 2.
static int Order(float a, float b) { return a < b ? -1 : a > b ? 1 : a == b ? 0 : 2; }

// Replaces both operands with a new value of its own.
static void ReplaceOperands(const Item &result) {
  // The pops may free the operands' strings or arrays, so the result must be complete before this
  // call and borrow nothing from them. Item pointers taken earlier must not be used afterwards,
  // because the push can move the stack.
  PopValue();
  PopValue();
  PushValue(result);
}

// ExecuteOperator has already asked for two values, so the slots are used without a null check.
static void Binary(const OperatorRow &row) {
  Item *l = StackSlot(StackPointer() - 2);
  Item *r = StackSlot(StackPointer() - 1);
  switch (row.kind) {
    case KIND_INT:
    case KIND_INT_COMPARE:
    case KIND_FLOAT:
    case KIND_FLOAT_COMPARE: {
      // A wrong operand is replaced in its own slot, so l and r stay valid.
      NeedNumber(l, row.opcode);
      NeedNumber(r, row.opcode);
      if (row.kind == KIND_INT) SetWordInt(l->value, row.intOp(l->value.i, r->value.i));
      else if (row.kind == KIND_INT_COMPARE) *l = MakeIntItem(row.result(Order(l->value.i, r->value.i)));
      else if (row.kind == KIND_FLOAT) *l = MakeFloatItem(row.floatOp(ItemAsFloat(*l), ItemAsFloat(*r)));
      else *l = MakeIntItem(row.result(Order(ItemAsFloat(*l), ItemAsFloat(*r))));
      --CurrentFrame()->sp;  // the right operand is a number: nothing to release
      return;
    }
    case KIND_STRING_COMPARE: {
      int reported = 0;
      int c = SjisCompareNoCase(OperandText(*l, row.opcode, &reported), OperandText(*r, row.opcode, &reported));
      // The comparison result is reduced to -1, 0 or 1 because the result functions test for
      // exactly these values; a raw 2 would count as unordered.
      ReplaceOperands(MakeIntItem(row.result(c < 0 ? -1 : c > 0)));
      return;
    }
    case KIND_CONCAT: {
      int reported = 0;
      const char *a = OperandText(*l, row.opcode, &reported), *b = OperandText(*r, row.opcode, &reported);
      // ItemTextSize includes the closing zero. The left length drops it and the right one keeps
      // it: "AB" and "C" give 2 + 2 = 4 bytes, ending in the zero of "C". A right operand that is
      // no string adds the 1 byte of "".
      int64_t la = l->type == TYPE_STRING ? ItemTextSize(*l) - 1 : 0, lb = r->type == TYPE_STRING ? ItemTextSize(*r) : 1;
      Item out = MakeIntItem(0);
      out.type = TYPE_STRING;
      // The sum is made in 64 bits so that two long texts cannot wrap. If it is too large or the
      // allocation fails, a string item with a null pointer still replaces the operands, which
      // keeps the stack depth right.
      out.value.s = la + lb <= 0x7FFFFF00 ? NewStringObject(nullptr, int32_t(la + lb)) : nullptr;
      if (out.value.s) {
        memcpy(out.value.s->text, a, size_t(la));
        memcpy(out.value.s->text + la, b, size_t(lb));
      }
      ReplaceOperands(out);
      return;
    }
    case KIND_ARRAY_COMPARE: {
      // Arrays with equal contents but separate objects are not equal. An operand of the wrong
      // type also gives 2, so the eq forms yield 0 and the ne forms 1.
      int arrays = l->type == row.arrayType && r->type == row.arrayType;
      if (!arrays) ReportOperand(row.opcode);
      ReplaceOperands(MakeIntItem(row.result(arrays && l->value.a == r->value.a ? 0 : 2)));
      return;
    }
    default:
      return;
  }
}

void ExecuteOperator(uint16_t opcode) {
  const OperatorRow *row = FindOperator(opcode);
  if (!row || row->kind == KIND_NOTHING) return;
  int unary = row->kind == KIND_INT_UNARY || row->kind == KIND_FLOAT_NEGATE;
  // Once this has passed, StackTop and the two slots read by Binary can be used directly.
  if (!NeedValues(unary ? 1 : 2)) return;
  if (!unary) {
    Binary(*row);
    return;
  }
  Item *top = StackTop();
  NeedNumber(top, opcode);
  // The int result is written into the value word alone, so the type word stays. Float negation
  // instead builds a new item, turning int 3 into float -3.0.
  if (row->kind == KIND_INT_UNARY) SetWordInt(top->value, row->intOp(top->value.i, 0));
  else *top = MakeFloatItem(-ItemAsFloat(*top));
}
