// Variable tables of the four scopes: eternal and global (process-wide), thread
// (one per script thread) and local (slots of the operand stack), with lookup and
// creation by name hash and the slot hints that compiled code carries.
#pragma once
#include <stdint.h>

#include "core/interp/script_value.h"

// A growable array of Items. Appending keeps at least 8 spare entries: once the count
// reaches capacity - 8 the capacity grows by 256.
struct VarTable {
  Item *items;
  int32_t count;
  int32_t capacity;
};

enum { VAR_TABLE_INITIAL = 1024, VAR_TABLE_STEP = 256, VAR_TABLE_SPARE = 8 };

int VarTableCreate(VarTable *table, int32_t capacity);  // 1, or 0 when memory runs out
int32_t VarTableAppend(VarTable *table);                 // index of a new int 0 entry, or -1
void VarTableReleaseAll(VarTable *table);                // releases every value; count 0
void VarTableFree(VarTable *table);                      // releases and frees the array
int32_t VarTableFind(const VarTable *table, uint32_t hash);  // index or -1

VarTable &EternalTable();
VarTable &GlobalTable();  // created with 1024 entries on first use

// A slot hint is the i16 operand that follows a variable hash in compiled code: the
// table index of an eternal or global variable (written back after a search) or the
// local slot number. hint points at its two bytes in the code block, or is null.
int16_t ReadSlotHint(const uint8_t *hint);
void WriteSlotHint(uint8_t *hint, int32_t index);  // only indexes that fit are written

// Local slot base + slot of the current frame, or null when the slot lies outside the
// values the frame's thread holds (below slot 0 or at or above the stack pointer).
Item *LocalSlot(int32_t slot);

Item *FindVariable(const Item *pattern, uint8_t *hint);
// Finds or appends the variable of item's hash and scope, releases its old value and
// moves all of item into it (the entry takes over item's reference). Null only when
// a table cannot grow or a local slot is out of range.
Item *FindOrCreateVariable(const Item *item, uint8_t *hint);
Item *FindVariableAnyScope(uint32_t hash);
Item *FindEternalOrGlobal(uint32_t hash);
