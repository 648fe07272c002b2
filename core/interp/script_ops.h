// Operators (0x100 to 0x1A9) and stores (0x1B0 to 0x320), each driven by one table of
// (opcode, operand kind, operation).
#pragma once
#include <stdint.h>

void ExecuteOperator(uint16_t opcode);
void ExecuteStore(uint16_t opcode);
