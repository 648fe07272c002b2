// The text command language: a command letter and fixed-width fields ("0x%08x"
// numbers at positions 1, 11, 21, 31, 41, 51; the font command's face from 41 on, the
// voice command's digit and file name, the control command's free text), run against
// the console style and the layout state, and logged to the history.
#pragma once
#include <stdint.h>

// A number field at pos: the 8 characters after its "0x", each a hex digit of either
// case; characters past the end of the command or not hex digits read as 0.
int32_t ReadCommandNumber(const char *command, int32_t pos);
// "0x%08x" at the end of buffer (which holds TEXT_BYTES bytes).
void AppendCommandNumber(char *buffer, int32_t value);

// Runs one command: live 1 for commands from scripts and built-ins, 0 for commands
// replayed from the history (a live command does nothing while a replay runs).
void ExecTextCommand(const char *command, int32_t live);

// Instruction 0x842: builds the command from the operand and the values on the stack,
// then runs it. size is the operand's size with its zero (the instruction is 4 + size
// bytes long: the "t" command repeats it until its time has passed).
void OpControl(const char *operand, int32_t size);
