// Operators and stores (filled in with their tables).
#include "core/script_ops.h"

int ExecuteOperatorOrStore(uint16_t opcode) { return 0; }
