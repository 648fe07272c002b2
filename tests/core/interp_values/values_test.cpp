// Script values, reference counts, variable tables with slot hints, and the operand
// stack with its growth rule.
#include <gtest/gtest.h>

#include "core/interp/script_stack.h"
#include "core/interp/script_thread.h"
#include "core/interp/script_value.h"
#include "core/interp/script_vars.h"
#include "tests/core/interp_support/interp_env.h"

namespace {

using Values = InterpTest;

// The type has to be set before the storage is made, since it decides between a string, an array
// and a plain zero. The caller owns the result and must release it.
Item Fresh(int32_t type) {
  Item it = MakeIntItem(0);
  it.type = type;
  InitValueStorage(&it);
  return it;
}

TEST_F(Values, EmptyValueOfEveryType) {
  // Walks the type numbers from first to last, so a new type placed between them is tested too.
  for (int32_t type = TYPE_INT; type <= TYPE_STRING_ARRAY; ++type) {
    SCOPED_TRACE(type);
    Item it = Fresh(type);
    EXPECT_EQ(it.type, type);
    if (type == TYPE_STRING) {
      ASSERT_NE(it.value.s, nullptr);
      // The size includes the closing zero, so an empty string has size 1.
      EXPECT_EQ(it.value.s->size, 1);
      EXPECT_EQ(it.value.s->text[0], 0);
      EXPECT_EQ(it.value.s->refCount, 1);
    } else if (IsArrayType(type)) {
      ArrayObject *a = it.value.a;
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a->dim[0], 1);
      EXPECT_EQ(a->dim[1], 1);
      EXPECT_EQ(a->dim[2], 1);
      if (type == TYPE_STRING_ARRAY) {
        ASSERT_NE(a->elem[0].s, nullptr);
        EXPECT_STREQ(a->elem[0].s->text, "");
      } else {
        EXPECT_EQ(a->elem[0].u, 0u);
      }
    } else {
      EXPECT_EQ(it.value.u, 0u);
    }
    ReleaseValue(&it);
  }
}

TEST_F(Values, ReferencesAreCountedAndFreedAtZero) {
  Item a = MakeIntItem(0);
  a.type = TYPE_STRING;
  a.value.s = NewStringFromText("shared");
  Item b;
  CopyValueRef(&b, &a);
  // The copy shares the object and adds a holder, so it takes two releases to free the text.
  EXPECT_EQ(a.value.s->refCount, 2);
  ReleaseValue(&a);
  EXPECT_STREQ(ItemText(b), "shared");  // the other holder keeps the text
  EXPECT_EQ(LiveStringObjects(), 1);
  ReleaseValue(&b);
  EXPECT_EQ(LiveStringObjects(), 0);

  Item array = Fresh(TYPE_STRING_ARRAY);  // its element string goes with it
  EXPECT_EQ(LiveStringObjects(), 1);
  ReleaseValue(&array);
  EXPECT_EQ(LiveObjects(), 0);

  Item n = MakeIntItem(7);
  ReleaseValue(&n);  // numbers are untouched
  EXPECT_EQ(n.value.i, 7);

  Item none = MakeIntItem(0);  // a string Item without an object reads as ""
  none.type = TYPE_STRING;
  none.value.s = nullptr;
  EXPECT_STREQ(ItemText(none), "");
  EXPECT_EQ(ItemTextSize(none), 1);
  EXPECT_FALSE(ValueIsTrue(none));
  ReleaseValue(&none);
}

TEST_F(Values, TruthOfEachType) {
  Item s = Fresh(TYPE_STRING);
  EXPECT_FALSE(ValueIsTrue(s));
  ReleaseValue(&s);
  // Just the pointer is replaced, which relies on the release leaving the type as string.
  s.value.s = NewStringFromText("x");
  EXPECT_TRUE(ValueIsTrue(s));
  ReleaseValue(&s);
  EXPECT_TRUE(ValueIsTrue(MakeIntItem(-1)));
  EXPECT_FALSE(ValueIsTrue(MakeIntItem(0)));
  // Negative zero has its sign bit set, so testing the raw word would call it true; the value must
  // be compared as a float.
  EXPECT_FALSE(ValueIsTrue(MakeFloatItem(-0.0f)));
  EXPECT_TRUE(ValueIsTrue(MakeFloatItem(0.5f)));
  Item a = Fresh(TYPE_INT_ARRAY);
  // An array is true even though its single element is 0.
  EXPECT_TRUE(ValueIsTrue(a));
  ReleaseValue(&a);
}

Item Named(uint32_t hash, int32_t scope, int32_t value) {
  Item it = MakeIntItem(value);
  it.hash = hash;
  it.scope = scope;
  return it;
}

TEST_F(Values, SlotHintsAreTriedCheckedAndRewritten) {
  BareMain();
  uint8_t hint[2] = {0xFF, 0xFF};  // -1: no index yet
  for (uint32_t h = 1; h <= 3; ++h) {
    Item v = Named(h, SCOPE_GLOBAL, int32_t(h * 10));
    ASSERT_NE(FindOrCreateVariable(&v, hint), nullptr);
    EXPECT_EQ(ReadSlotHint(hint), int16_t(h - 1));  // a new variable leaves its index
  }
  // A lookup goes by hash and scope; the value 0 in the pattern plays no part.
  Item pattern = Named(3, SCOPE_GLOBAL, 0);
  WriteSlotHint(hint, 0);  // points at another variable
  EXPECT_EQ(FindVariable(&pattern, hint)->value.i, 30);
  EXPECT_EQ(ReadSlotHint(hint), 2);
  // The bytes are a signed 16-bit number, low byte first: 32512, -32768 and 3. The last is the
  // first index past the three variables. A bad hint must lead to a search by hash and then be
  // corrected, not be used as an index.
  const uint8_t outside[][2] = {{0x00, 0x7F}, {0x00, 0x80}, {0x03, 0x00}};
  for (const auto &bytes : outside) {
    memcpy(hint, bytes, 2);
    EXPECT_EQ(FindVariable(&pattern, hint)->value.i, 30);
    EXPECT_EQ(ReadSlotHint(hint), 2);
  }
  // Thread scope neither uses nor writes the hint.
  Item tv = Named(3, SCOPE_THREAD, 5);
  WriteSlotHint(hint, 0);
  ASSERT_NE(FindOrCreateVariable(&tv, hint), nullptr);
  EXPECT_EQ(ReadSlotHint(hint), 0);
  EXPECT_EQ(FindVariableAnyScope(3)->value.i, 30);  // the global comes before the thread's
  // A local slot outside the frame's values is not found.
  Item local = Named(0, SCOPE_LOCAL, 0);
  WriteSlotHint(hint, 0);
  // A local's slot counts from the frame's base, so hint 0 is stack slot 1. With the stack pointer
  // also at 1 that slot is empty until the push. There is no search by hash to fall back on here,
  // so a slot out of range gives null.
  EXPECT_EQ(FindVariable(&local, hint), nullptr);  // frame 0 holds no value yet
  PushInt(44);
  EXPECT_EQ(FindVariable(&local, hint)->value.i, 44);
  WriteSlotHint(hint, 0x7FFF);
  EXPECT_EQ(FindVariable(&local, hint), nullptr);
  memcpy(hint, "\xFE\xFF", 2);  // slot -2 lies below slot 0 of the stack
  EXPECT_EQ(FindVariable(&local, hint), nullptr);
  memcpy(hint, "\xFF\xFF", 2);  // slot -1 is the int 0 in slot 0
  EXPECT_EQ(FindVariable(&local, hint)->value.i, 0);
}

TEST_F(Values, TablesAndStackGrowKeepingEightSpare) {
  VarTable &g = GlobalTable();
  EXPECT_EQ(g.capacity, 1024);
  // 1015 entries leave 9 spare, which is still enough. The next one leaves 8 and adds 256 places.
  for (int k = 0; k < 1015; ++k) VarTableAppend(&g);
  EXPECT_EQ(g.capacity, 1024);
  VarTableAppend(&g);  // the count reaches capacity - 8
  EXPECT_EQ(g.count, 1016);
  EXPECT_EQ(g.capacity, 1280);

  ScriptThread *t = BareMain();
  // Slot 0 is already taken, so each number k lands in slot k and the stack pointer ends at 1015.
  // One more push reaches 1016, the same limit as for the table. The checks after it show that
  // growing keeps the old values.
  for (int k = 1; k < 1015; ++k) PushInt(k);
  EXPECT_EQ(t->stackCapacity, 1024);
  PushString("top");  // stack pointer 1016
  EXPECT_EQ(StackPointer(), 1016);
  EXPECT_EQ(t->stackCapacity, 1280);
  EXPECT_EQ(t->stack[0].value.i, 0);
  EXPECT_EQ(t->stack[1014].value.i, 1014);
  EXPECT_STREQ(ItemText(*StackTop()), "top");
}

TEST_F(Values, StackDropKeepsOnlyTheResult) {
  BareMain();
  for (int discard = 0; discard <= 1; ++discard) {
    int32_t base = StackPointer();
    PushString("a");
    PushInt(2);
    PushString("result");
    // Without discard, the top value moves down to the base and the two below it are released,
    // leaving one live string. With discard, the result is released as well.
    StackDrop(base, StackPointer(), discard);
    if (discard) {
      EXPECT_EQ(StackPointer(), base);
      EXPECT_EQ(LiveStringObjects(), 0);
    } else {
      EXPECT_EQ(StackPointer(), base + 1);
      EXPECT_STREQ(ItemText(*StackTop()), "result");
      EXPECT_EQ(LiveStringObjects(), 1);
      // Takes the kept result off, so the second round starts from the same base with no live
      // strings.
      PopValue();
    }
  }
}

}  // namespace
