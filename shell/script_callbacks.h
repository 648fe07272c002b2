// Script functions called back from native code: a function named by its hash, called
// with int arguments in the current thread as a script call made at that point of the
// script. The click regions and the mouse gestures set their callbacks up this way.
#pragma once
#include <stdint.h>

enum { SCRIPT_CALLBACK_MAX_ARGS = 5 };

struct ScriptCallback {
  uint32_t hash;  // 0: nothing is called
  int32_t argc;
  int32_t args[SCRIPT_CALLBACK_MAX_ARGS];  // args[0] is the first argument
};

// The callback of hash with up to five arguments, in a list being filled.
void AddScriptCallback(ScriptCallback *list, int *count, int capacity, uint32_t hash, int32_t argc,
                       const int32_t *args);

// Ends a self-cleaning built-in of n arguments that calls back: its arguments are
// released, then the callbacks are set up in list order, so the one set up last runs
// first. The first one set up stands where the built-in's result goes (its result is
// the call's result, or is dropped when the call discards it); the others' results are
// dropped. Without any callback the result is 0. A hash that names no loaded function
// is reported as "builtin : ..." and passed over: the lookup's Retry box never opens
// from here. Callbacks that would nest past the frame limit are reported and dropped.
void FinishWithCallbacks(const char *builtin, int32_t n, int discard, const ScriptCallback *list, int count);
