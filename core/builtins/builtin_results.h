// Results of the utility built-ins: each pushes its one value and tells the dispatcher
// that the call is done.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "core/interp/script_stack.h"

inline int PushedInt(int32_t v) {
  PushInt(v);
  return 0;
}

inline int PushedFloat(float v) {
  PushFloat(v);
  return 0;
}

inline int PushedText(const char *text) {
  PushString(text);
  return 0;
}

inline int PushedBytes(const char *bytes, size_t n) {  // n bytes of text, a zero added
  PushStringBytes(bytes, int32_t(n + 1));
  return 0;
}
