// Decoding of the current instruction: checked operand fetches from the current
// frame's code block, variable operands, and the shared pieces of loads and stores.
// Every fetch, jump target, local slot and stack access is checked; a fault is
// reported through ScriptFault, which ends the thread, and the fetch returns 0.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "core/interp/script_value.h"

struct CallFrame;

// Runs the current thread's instructions until the run state is set.
void RunThreadTurn();
void ExecuteInstruction(uint16_t opcode);  // an unknown opcode is reported, then skipped
uint16_t FetchCodeWord();  // the next 16-bit word of the current frame

uint8_t *FetchBytes(size_t n);  // null after a fault
int FetchI16(int16_t *out);
int FetchU32(uint32_t *out);
int FetchI32(int32_t *out);
// Reads an i32 offset and gives the target, counted from the end of the offset field;
// the target must lie inside the frame's code block.
int FetchJumpTarget(uint8_t **target);
int JumpTo(uint8_t *target);  // continue the current frame at a checked target
// Operand bytes laid out as a string constant: i16 length L, then L bytes ending in 0.
int FetchStringOperand(const char **text, int32_t *size);

struct VarOperand {
  uint16_t flags;
  uint32_t hash;
  uint8_t *hint;   // the i16 slot hint inside the code
  int modifier;    // 0 none, 1 pre-increment, 2 pre-decrement, 3 post-increment, 4 post-decrement
  int unary;       // 0 none, 1 negate, 2 logical not, 3 bitwise not
  int scope;
  int type;        // the variable's type, or for element instructions the element type
  int indexCount;  // element instructions: 1 to 3
};
int FetchVarOperand(VarOperand *v, int element);

// Fault unless the current frame holds at least n values above its base.
int NeedValues(int32_t n);
// The variable an operand names, or null: a local slot out of range is a fault, a
// missing table variable is simply not found.
Item *OperandVariable(const VarOperand &v);
// The array variable of an element instruction after its indexes were taken off the
// stack: created (after the uninitialised-array message) when missing; null when the
// variable holds no array of the wanted type (reported) or after a fault.
ArrayObject *OperandArray(const VarOperand &v);
// Takes the element instruction's indexes off the stack and turns them into an
// element index of the array; 0 when the array has no elements (reported).
int TakeIndexes(const VarOperand &v, int32_t *indexes);
int ElementIndex(const ArrayObject *a, int count, const int32_t *indexes, int64_t *element);

int32_t FloatToIntTrunc(float f);  // toward zero; NaN and out of range give INT_MIN
float ItemAsFloat(const Item &item);  // an int converted, a float as is, anything else 0
