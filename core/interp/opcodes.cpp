// Names and operand layouts of the opcodes, for traces and tools.
#include "core/interp/opcodes.h"

// Expands the shared opcode list into a table of rows and answers lookups by opcode value. The
// first lookup builds an index from value to row and spells out the dotted mnemonics; later
// lookups reuse it.
struct OpcodeInfo {
  uint16_t value;
  const char *identifier;  // the mnemonic with "_" for "."
  OperandLayout operands;
};

static const OpcodeInfo kOpcodes[] = {
#define OPCODE_INFO(name, value, operands, handler) {value, #name, OPERANDS_##operands},
    DORVAK_OPCODES(OPCODE_INFO)
#undef OPCODE_INFO
};
// The limit is one past the highest value, 0x850 for jtable, because the opcode value itself
// indexes row.
enum { OPCODE_COUNT = sizeof kOpcodes / sizeof *kOpcodes, OPCODE_LIMIT = 0x851 };

struct OpcodeIndex {
  int16_t row[OPCODE_LIMIT];  // row of each opcode value, -1 for none
  char names[OPCODE_COUNT][16];
};

static const OpcodeIndex &Index() {
  static OpcodeIndex index;
  static int built;
  if (!built) {
    for (int16_t &r : index.row) r = -1;
    for (int k = 0; k < OPCODE_COUNT; ++k) {
      index.row[kOpcodes[k].value] = int16_t(k);
      char *out = index.names[k];
      const char *in = kOpcodes[k].identifier;
      int n = 0;
      // st_add_i becomes st.add.i; stopping at 15 leaves room for the zero.
      for (; in[n] && n < 15; ++n) out[n] = in[n] == '_' ? '.' : in[n];
      out[n] = 0;
    }
    built = 1;
  }
  return index;
}

static int Row(uint16_t opcode) { return opcode < OPCODE_LIMIT ? Index().row[opcode] : -1; }

const char *OpcodeName(uint16_t opcode) {
  int r = Row(opcode);
  return r < 0 ? nullptr : Index().names[r];
}

OperandLayout OpcodeOperands(uint16_t opcode) {
  int r = Row(opcode);
  return r < 0 ? OPERANDS_NONE : kOpcodes[r].operands;
}
