// The merged table of every registered built-in, sorted by key.
#include "core/interp/builtin_table.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "core/interp/builtin_shape.h"
#include "core/platform/interp_host.h"
#include "core/platform/memalloc.h"
#include "core/interp/script_exec.h"
#include "core/interp/script_stack.h"

// Rows are held by pointer and not copied, so a registered table must stay in memory for as long
// as lookups are made. One binary search serves both registration and lookup, which relies on the
// array staying sorted by key. Both paths first make sure that the inline built-ins are present.
static const BuiltinEntry **g_entries;
static int g_count;
static int g_capacity;

static int Search(uint32_t key) {  // index of the key, or -(insert position) - 1
  int lo = 0, hi = g_count - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    uint32_t k = g_entries[mid]->key;
    if (k == key) return mid;
    if (k < key) lo = mid + 1;
    else hi = mid - 1;
  }
  // The extra 1 keeps a miss at position 0 (-1) apart from a hit at index 0.
  return -lo - 1;
}

static void EnsureInline() {
  static int done;
  if (!done) {
    // Set before the call, because RegisterBuiltins comes back into this function and would
    // otherwise recurse without end.
    done = 1;
    RegisterInlineBuiltins();
  }
}

// A table row whose shape does not parse is a fault of the program itself: it stops
// with a fatal box at start-up instead of misleading every later argument check.
static int ShapeAccepted(const BuiltinEntry &e) {
  BuiltinShape s;
  if (ParseBuiltinShape(e.shape, &s)) return 1;
  char text[512];
  snprintf(text, sizeof text, "組み込み関数[%s]の引数の形[%s]が正しくありません", e.name ? e.name : "?",
           e.shape ? e.shape : "(null)");
  HostFatalBox(text);
  return 0;
}

void RegisterBuiltins(const BuiltinEntry *entries, int count) {
  EnsureInline();
  for (int k = 0; k < count; ++k) {
    if (!ShapeAccepted(entries[k])) continue;
    int at = Search(entries[k].key);
    if (at >= 0) {
      g_entries[at] = &entries[k];
      continue;
    }
    if (g_count == g_capacity) {
      int grown = g_capacity ? g_capacity * 2 : 512;
      const BuiltinEntry **e = static_cast<const BuiltinEntry **>(MemRealloc(g_entries, size_t(grown) * sizeof *e));
      if (!e) return;
      // Stored only after the allocation succeeded, so a failure leaves the old table usable.
      g_entries = e;
      g_capacity = grown;
    }
    // Undoes the encoding of a miss: -4 becomes position 3, and the rows from there on move up by
    // one.
    at = -at - 1;
    memmove(g_entries + at + 1, g_entries + at, size_t(g_count - at) * sizeof *g_entries);
    g_entries[at] = &entries[k];
    ++g_count;
  }
}

const BuiltinEntry *FindBuiltin(uint32_t key) {
  EnsureInline();
  int at = Search(key);
  return at >= 0 ? g_entries[at] : nullptr;
}

const Item *ArgItem(const BuiltinCall &call, int k) {
  if (k < 0 || k >= call.n) return nullptr;
  // The first argument is on top: with base 10 and n 3, argument 0 is in slot 12 and argument 2 in
  // slot 10.
  return StackSlot(call.base + call.n - 1 - k);
}

// The absent value stands in only for a missing argument; one that is neither int nor float gives
// 0.
int32_t ArgInt(const BuiltinCall &call, int k, int32_t absent) {
  const Item *it = ArgItem(call, k);
  if (!it) return absent;
  if (it->type == TYPE_INT) return it->value.i;
  if (it->type == TYPE_FLOAT) return FloatToIntTrunc(WordFloat(it->value));
  return 0;
}

float ArgFloat(const BuiltinCall &call, int k, float absent) {
  const Item *it = ArgItem(call, k);
  if (!it) return absent;
  return ItemAsFloat(*it);
}

const char *ArgText(const BuiltinCall &call, int k) {
  const Item *it = ArgItem(call, k);
  return it ? ItemText(*it) : "";
}
