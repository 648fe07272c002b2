// Variable tables and their lookups by hash, slot hint and scope.
#include "core/interp/script_vars.h"

#include <stdlib.h>

#include "core/util/byte_cursor.h"
#include "core/interp/interp_state.h"
#include "core/platform/memalloc.h"
#include "core/interp/script_thread.h"


// Stores variables in flat arrays of Items and finds them by a linear search for the name hash.
// Eternal and global lookups try the index in the slot hint first and write a found index back;
// thread lookups always search, and local ones take the hint as a slot number on the operand
// stack. FindOrCreateVariable appends an entry when a search in a table fails. An append may move
// the array, so Item pointers into a table must not be kept across one.
int VarTableCreate(VarTable *table, int32_t capacity) {
  table->count = 0;
  table->capacity = 0;
  table->items = static_cast<Item *>(MemAlloc(size_t(capacity) * sizeof(Item)));
  if (!table->items) return 0;
  table->capacity = capacity;
  return 1;
}

// Grows after adding, once 8 places or fewer are free: a table of 1024 becomes 1280 when the count
// reaches 1016. If growing fails the new entry is still valid, and appends go on until the table
// is full and then return -1.
int32_t VarTableAppend(VarTable *table) {
  if (!table->items && !VarTableCreate(table, VAR_TABLE_INITIAL)) return -1;
  if (table->count >= table->capacity) return -1;
  int32_t index = table->count++;
  Item &it = table->items[index];
  it.hash = 0;
  it.type = TYPE_INT;
  it.scope = 0;
  SetWordInt(it.value, 0);
  if (table->count >= table->capacity - VAR_TABLE_SPARE) {
    if (table->capacity > 0x7FFFFFFF / int32_t(sizeof(Item)) - VAR_TABLE_STEP) return index;
    int32_t grown = table->capacity + VAR_TABLE_STEP;
    Item *items = static_cast<Item *>(MemRealloc(table->items, size_t(grown) * sizeof(Item)));
    if (items) {
      table->items = items;
      table->capacity = grown;
    }
  }
  return index;
}

// Keeps the array and its capacity, so the table can be filled again.
void VarTableReleaseAll(VarTable *table) {
  for (int32_t k = 0; k < table->count; ++k) ReleaseValue(&table->items[k]);
  table->count = 0;
}

void VarTableFree(VarTable *table) {
  VarTableReleaseAll(table);
  free(table->items);
  table->items = nullptr;
  table->capacity = 0;
}

int32_t VarTableFind(const VarTable *table, uint32_t hash) {
  for (int32_t k = 0; k < table->count; ++k)
    if (table->items[k].hash == hash) return k;
  return -1;
}

VarTable &EternalTable() { return g_interp.eternal; }

VarTable &GlobalTable() {
  // If this fails, items stays null, which FindVariable treats as not found, and the next call
  // tries again.
  if (!g_interp.global.items) VarTableCreate(&g_interp.global, VAR_TABLE_INITIAL);
  return g_interp.global;
}

int16_t ReadSlotHint(const uint8_t *hint) { return static_cast<int16_t>(LoadU16(hint)); }

void WriteSlotHint(uint8_t *hint, int32_t index) {
  // An index above 32767 would read back as negative, so such a variable is searched for each
  // time.
  if (!hint || index < 0 || index > 0x7FFF) return;
  // Low byte first: index 300 is stored as 0x2C, 0x01.
  hint[0] = uint8_t(index);
  hint[1] = uint8_t(index >> 8);
}

Item *LocalSlot(int32_t slot) {
  ScriptThread *t = CurrentThread();
  CallFrame *f = CurrentFrame();
  if (!t || !f) return nullptr;
  // The 64-bit sum cannot overflow. A negative slot reaches below base and is accepted as long as
  // the index is not below 0.
  int64_t index = int64_t(f->base) + slot;
  if (index < 0 || index >= f->sp) return nullptr;
  return &t->stack[index];
}

static VarTable *TableOfScope(int32_t scope) {
  switch (scope) {
    case SCOPE_ETERNAL: return &g_interp.eternal;
    case SCOPE_GLOBAL: return &GlobalTable();
    case SCOPE_THREAD: return CurrentThread() ? &CurrentThread()->vars : nullptr;
    default: return nullptr;
  }
}

// Index of the variable in a table, trying the hint first for the two process-wide
// scopes and writing the found index back through it.
static int32_t FindIndex(VarTable *table, int32_t scope, uint32_t hash, uint8_t *hint) {
  int useHint = hint && (scope == SCOPE_ETERNAL || scope == SCOPE_GLOBAL);
  if (useHint) {
    int32_t h = ReadSlotHint(hint);
    // A hint may be out of date, so it counts only if it lies inside the table and the hash there
    // matches.
    if (h >= 0 && h < table->count && table->items[h].hash == hash) return h;
  }
  int32_t index = VarTableFind(table, hash);
  if (index >= 0 && useHint) WriteSlotHint(hint, index);
  return index;
}

Item *FindVariable(const Item *pattern, uint8_t *hint) {
  if (pattern->scope == SCOPE_LOCAL) return hint ? LocalSlot(ReadSlotHint(hint)) : nullptr;
  VarTable *table = TableOfScope(pattern->scope);
  if (!table || !table->items) return nullptr;
  int32_t index = FindIndex(table, pattern->scope, pattern->hash, hint);
  return index >= 0 ? &table->items[index] : nullptr;
}

Item *FindOrCreateVariable(const Item *item, uint8_t *hint) {
  Item *slot = FindVariable(item, hint);
  if (!slot) {
    VarTable *table = TableOfScope(item->scope);
    if (!table) return nullptr;  // a local slot out of range
    int32_t index = VarTableAppend(table);
    if (index < 0) return nullptr;
    // Each thread has its own table, so an index from one would mean nothing in another.
    if (item->scope != SCOPE_THREAD) WriteSlotHint(hint, index);
    slot = &table->items[index];
  }
  // The item must hold a reference of its own: if it shared only the slot's, this release would
  // free the object about to be stored.
  ReleaseValue(slot);
  *slot = *item;
  return slot;
}

// The first match wins, in the order eternal, global, thread. Stack slots are not searched, since
// they are reached by number.
Item *FindVariableAnyScope(uint32_t hash) {
  Item pattern = MakeIntItem(0);
  pattern.hash = hash;
  for (int32_t scope = SCOPE_ETERNAL; scope <= SCOPE_THREAD; ++scope) {
    pattern.scope = scope;
    if (Item *found = FindVariable(&pattern, nullptr)) return found;
  }
  return nullptr;
}

Item *FindEternalOrGlobal(uint32_t hash) {
  Item pattern = MakeIntItem(0);
  pattern.hash = hash;
  pattern.scope = SCOPE_ETERNAL;
  if (Item *found = FindVariable(&pattern, nullptr)) return found;
  pattern.scope = SCOPE_GLOBAL;
  return FindVariable(&pattern, nullptr);
}
