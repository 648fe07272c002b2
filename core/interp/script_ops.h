// Operators and conversions (0x100 to 0x1A9) and stores (0x1B0 to 0x320), each driven
// by one table of (opcode, operand kind, operation).
#pragma once
#include <stdint.h>

int ExecuteOperator(uint16_t opcode);  // 0 when the opcode is no operator
int ExecuteStore(uint16_t opcode);     // 0 when the opcode is no store
