// The built-in dispatcher: instructions builtin (result kept) and builtind (result
// discarded) with a u32 key and an i16 argument count.
#pragma once
#include <stdint.h>

void CallBuiltin(uint16_t opcode);
