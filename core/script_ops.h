// Operators, conversions and stores: opcodes 0x100 to 0x320.
#pragma once
#include <stdint.h>

// Executes an operator or store opcode; 0 when the opcode is none of them.
int ExecuteOperatorOrStore(uint16_t opcode);
