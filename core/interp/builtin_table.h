// Built-in functions: one table of (name, argument shape, handler) per subsystem, each
// registered by its own subsystem at start-up and merged by the dispatcher. Keys are the
// CRC-32 of "$" + name + "@DORVAK_INTER", computed from the name at compile time.
//
// A handler reads its arguments through the accessors below (argument 0 is the first,
// on top of the stack), never pops them, and pushes exactly one result. A waiting
// handler returns nonzero without pushing to be called again with the same arguments
// on a later pass; it keeps its progress in the calling frame's wake time and scratch
// word. Self-cleaning handlers (the call-like built-ins) remove their arguments
// themselves and leave a result only when the call keeps it.
//
// Argument shapes: one letter per argument, i int, f float, s string, a array, v any
// value, h function hash; optional arguments in brackets, "..." for any number more
// (core/interp/builtin_shape.h has the grammar, checked when a table is registered).
#pragma once
#include <stdint.h>

#include "core/util/crc.h"
#include "core/interp/script_value.h"

struct BuiltinCall {
  int32_t n;     // number of arguments
  int32_t base;  // stack index of the last argument; the first lies at base + n - 1
  int discard;   // the caller drops the result
};

typedef int (*BuiltinHandler)(const BuiltinCall &call);  // 0: done, result pushed
typedef void (*SelfCleaningHandler)(int32_t n, int discard);

struct BuiltinEntry {
  const char *name;
  uint32_t key;
  const char *shape;
  BuiltinHandler handler;
  SelfCleaningHandler selfCleaning;
};

#define BUILTIN_KEY(name) Crc32Const("$" name "@DORVAK_INTER")
#define BUILTIN(name, shape, handler) {name, BUILTIN_KEY(name), shape, handler, nullptr}
#define BUILTIN_SELF_CLEANING(name, shape, handler) {name, BUILTIN_KEY(name), shape, nullptr, handler}

// Adds a subsystem's table; an entry whose key is registered already replaces it.
void RegisterBuiltins(const BuiltinEntry *entries, int count);
// The dispatcher's own built-ins; present from the first lookup on in every program.
void RegisterInlineBuiltins();
const BuiltinEntry *FindBuiltin(uint32_t key);  // null for a key without a handler

// Checked argument access: an index at or past n, or a value of another kind, gives the
// neutral value (0, 0.0, "" or null). Ints and floats are converted into each other.
const Item *ArgItem(const BuiltinCall &call, int k);
int32_t ArgInt(const BuiltinCall &call, int k, int32_t absent = 0);
float ArgFloat(const BuiltinCall &call, int k, float absent = 0.0f);
const char *ArgText(const BuiltinCall &call, int k);
