// The instruction set: every opcode of compiled code with its number, its operand
// layout and the handler that executes it, in one list. The interpreter's enum, its
// dispatch and the instruction names are generated from it, and tools/dvasm.py reads
// this file for its mnemonics, so none of them can drift apart.
//
// A row is OP(name, value, operands, handler). The name is the assembler's mnemonic
// with "." written as "_" ("st_add_i" is st.add.i). Operand layouts, after the 16-bit
// opcode (little-endian, no alignment):
//   NONE     nothing
//   I32      i32 value                      F32      f32 value
//   I16      i16 value (the line number)    REL      i32 jump offset from the field's end
//   STR      i16 length L, L bytes ending in a zero
//   VAR      u16 flags, u32 variable hash, i16 slot hint
//   ELEM     the same for an array element (the flags carry the element type and the
//            number of indexes)
//   CALL     u32 function hash, u32 call target, i16 argument count
//   BUILTIN  u32 built-in key, i16 argument count
//   TYPES    i16 count n, n type bytes
//   JTABLE   i16 count n, n i32 offsets
// Every store has a keep form and a pop form 0x60 above it; the operator numbering
// (shift right before shift left) and the compound stores' (shift left first) are both
// part of the compiled-code format.
#pragma once
#include <stdint.h>

#define DORVAK_OPCODES(OP)                         \
  /* operators: left operand below the top */      \
  OP(mul_i, 0x100, NONE, ExecuteOperator)          \
  OP(mul_f, 0x101, NONE, ExecuteOperator)          \
  OP(div_i, 0x108, NONE, ExecuteOperator)          \
  OP(div_f, 0x109, NONE, ExecuteOperator)          \
  OP(mod_i, 0x110, NONE, ExecuteOperator)          \
  OP(add_i, 0x118, NONE, ExecuteOperator)          \
  OP(add_f, 0x119, NONE, ExecuteOperator)          \
  OP(add_s, 0x11A, NONE, ExecuteOperator)          \
  OP(sub_i, 0x120, NONE, ExecuteOperator)          \
  OP(sub_f, 0x121, NONE, ExecuteOperator)          \
  OP(shr_i, 0x128, NONE, ExecuteOperator)          \
  OP(shl_i, 0x130, NONE, ExecuteOperator)          \
  OP(le_i, 0x138, NONE, ExecuteOperator)           \
  OP(le_f, 0x139, NONE, ExecuteOperator)           \
  OP(le_s, 0x13A, NONE, ExecuteOperator)           \
  OP(lt_i, 0x140, NONE, ExecuteOperator)           \
  OP(lt_f, 0x141, NONE, ExecuteOperator)           \
  OP(lt_s, 0x142, NONE, ExecuteOperator)           \
  OP(ge_i, 0x148, NONE, ExecuteOperator)           \
  OP(ge_f, 0x149, NONE, ExecuteOperator)           \
  OP(ge_s, 0x14A, NONE, ExecuteOperator)           \
  OP(gt_i, 0x150, NONE, ExecuteOperator)           \
  OP(gt_f, 0x151, NONE, ExecuteOperator)           \
  OP(gt_s, 0x152, NONE, ExecuteOperator)           \
  OP(eq_i, 0x158, NONE, ExecuteOperator)           \
  OP(eq_f, 0x159, NONE, ExecuteOperator)           \
  OP(eq_s, 0x15A, NONE, ExecuteOperator)           \
  OP(eq_ia, 0x15B, NONE, ExecuteOperator)          \
  OP(eq_fa, 0x15C, NONE, ExecuteOperator)          \
  OP(eq_sa, 0x15D, NONE, ExecuteOperator)          \
  OP(ne_i, 0x160, NONE, ExecuteOperator)           \
  OP(ne_f, 0x161, NONE, ExecuteOperator)           \
  OP(ne_s, 0x162, NONE, ExecuteOperator)           \
  OP(ne_ia, 0x163, NONE, ExecuteOperator)          \
  OP(ne_fa, 0x164, NONE, ExecuteOperator)          \
  OP(ne_sa, 0x165, NONE, ExecuteOperator)          \
  OP(xor_i, 0x168, NONE, ExecuteOperator)          \
  OP(land_i, 0x170, NONE, ExecuteOperator)         \
  OP(lor_i, 0x178, NONE, ExecuteOperator)          \
  OP(and_i, 0x180, NONE, ExecuteOperator)          \
  OP(or_i, 0x188, NONE, ExecuteOperator)           \
  OP(lnot_i, 0x190, NONE, ExecuteOperator)         \
  OP(nop_191, 0x191, NONE, ExecuteOperator)        \
  OP(bnot_i, 0x198, NONE, ExecuteOperator)         \
  OP(neg_i, 0x1A0, NONE, ExecuteOperator)          \
  OP(neg_f, 0x1A1, NONE, ExecuteOperator)          \
  OP(nop_1a8, 0x1A8, NONE, ExecuteOperator)        \
  OP(nop_1a9, 0x1A9, NONE, ExecuteOperator)        \
  /* variable stores, keep forms */                \
  OP(st_set_i, 0x1B0, VAR, ExecuteStore)           \
  OP(st_set_f, 0x1B1, VAR, ExecuteStore)           \
  OP(st_set_s, 0x1B2, VAR, ExecuteStore)           \
  OP(st_set_ia, 0x1B3, VAR, ExecuteStore)          \
  OP(st_set_fa, 0x1B4, VAR, ExecuteStore)          \
  OP(st_set_sa, 0x1B5, VAR, ExecuteStore)          \
  OP(st_mul_i, 0x1B8, VAR, ExecuteStore)           \
  OP(st_mul_f, 0x1B9, VAR, ExecuteStore)           \
  OP(st_div_i, 0x1C0, VAR, ExecuteStore)           \
  OP(st_div_f, 0x1C1, VAR, ExecuteStore)           \
  OP(st_mod_i, 0x1C8, VAR, ExecuteStore)           \
  OP(st_add_i, 0x1D0, VAR, ExecuteStore)           \
  OP(st_add_f, 0x1D1, VAR, ExecuteStore)           \
  OP(st_add_s, 0x1D2, VAR, ExecuteStore)           \
  OP(st_sub_i, 0x1D8, VAR, ExecuteStore)           \
  OP(st_sub_f, 0x1D9, VAR, ExecuteStore)           \
  OP(st_shl_i, 0x1E0, VAR, ExecuteStore)           \
  OP(st_shr_i, 0x1E8, VAR, ExecuteStore)           \
  OP(st_and_i, 0x1F0, VAR, ExecuteStore)           \
  OP(st_xor_i, 0x1F8, VAR, ExecuteStore)           \
  OP(st_or_i, 0x200, VAR, ExecuteStore)            \
  /* variable stores, pop forms */                 \
  OP(stp_set_i, 0x210, VAR, ExecuteStore)          \
  OP(stp_set_f, 0x211, VAR, ExecuteStore)          \
  OP(stp_set_s, 0x212, VAR, ExecuteStore)          \
  OP(stp_set_ia, 0x213, VAR, ExecuteStore)         \
  OP(stp_set_fa, 0x214, VAR, ExecuteStore)         \
  OP(stp_set_sa, 0x215, VAR, ExecuteStore)         \
  OP(stp_mul_i, 0x218, VAR, ExecuteStore)          \
  OP(stp_mul_f, 0x219, VAR, ExecuteStore)          \
  OP(stp_div_i, 0x220, VAR, ExecuteStore)          \
  OP(stp_div_f, 0x221, VAR, ExecuteStore)          \
  OP(stp_mod_i, 0x228, VAR, ExecuteStore)          \
  OP(stp_add_i, 0x230, VAR, ExecuteStore)          \
  OP(stp_add_f, 0x231, VAR, ExecuteStore)          \
  OP(stp_add_s, 0x232, VAR, ExecuteStore)          \
  OP(stp_sub_i, 0x238, VAR, ExecuteStore)          \
  OP(stp_sub_f, 0x239, VAR, ExecuteStore)          \
  OP(stp_shl_i, 0x240, VAR, ExecuteStore)          \
  OP(stp_shr_i, 0x248, VAR, ExecuteStore)          \
  OP(stp_and_i, 0x250, VAR, ExecuteStore)          \
  OP(stp_xor_i, 0x258, VAR, ExecuteStore)          \
  OP(stp_or_i, 0x260, VAR, ExecuteStore)           \
  /* element stores, keep forms */                 \
  OP(ste_set_i, 0x270, ELEM, ExecuteStore)         \
  OP(ste_set_f, 0x271, ELEM, ExecuteStore)         \
  OP(ste_set_s, 0x272, ELEM, ExecuteStore)         \
  OP(ste_mul_i, 0x278, ELEM, ExecuteStore)         \
  OP(ste_mul_f, 0x279, ELEM, ExecuteStore)         \
  OP(ste_div_i, 0x280, ELEM, ExecuteStore)         \
  OP(ste_div_f, 0x281, ELEM, ExecuteStore)         \
  OP(ste_mod_i, 0x288, ELEM, ExecuteStore)         \
  OP(ste_add_i, 0x290, ELEM, ExecuteStore)         \
  OP(ste_add_f, 0x291, ELEM, ExecuteStore)         \
  OP(ste_add_s, 0x292, ELEM, ExecuteStore)         \
  OP(ste_sub_i, 0x298, ELEM, ExecuteStore)         \
  OP(ste_sub_f, 0x299, ELEM, ExecuteStore)         \
  OP(ste_shl_i, 0x2A0, ELEM, ExecuteStore)         \
  OP(ste_shr_i, 0x2A8, ELEM, ExecuteStore)         \
  OP(ste_and_i, 0x2B0, ELEM, ExecuteStore)         \
  OP(ste_xor_i, 0x2B8, ELEM, ExecuteStore)         \
  OP(ste_or_i, 0x2C0, ELEM, ExecuteStore)          \
  /* element stores, pop forms */                  \
  OP(stpe_set_i, 0x2D0, ELEM, ExecuteStore)        \
  OP(stpe_set_f, 0x2D1, ELEM, ExecuteStore)        \
  OP(stpe_set_s, 0x2D2, ELEM, ExecuteStore)        \
  OP(stpe_mul_i, 0x2D8, ELEM, ExecuteStore)        \
  OP(stpe_mul_f, 0x2D9, ELEM, ExecuteStore)        \
  OP(stpe_div_i, 0x2E0, ELEM, ExecuteStore)        \
  OP(stpe_div_f, 0x2E1, ELEM, ExecuteStore)        \
  OP(stpe_mod_i, 0x2E8, ELEM, ExecuteStore)        \
  OP(stpe_add_i, 0x2F0, ELEM, ExecuteStore)        \
  OP(stpe_add_f, 0x2F1, ELEM, ExecuteStore)        \
  OP(stpe_add_s, 0x2F2, ELEM, ExecuteStore)        \
  OP(stpe_sub_i, 0x2F8, ELEM, ExecuteStore)        \
  OP(stpe_sub_f, 0x2F9, ELEM, ExecuteStore)        \
  OP(stpe_shl_i, 0x300, ELEM, ExecuteStore)        \
  OP(stpe_shr_i, 0x308, ELEM, ExecuteStore)        \
  OP(stpe_and_i, 0x310, ELEM, ExecuteStore)        \
  OP(stpe_xor_i, 0x318, ELEM, ExecuteStore)        \
  OP(stpe_or_i, 0x320, ELEM, ExecuteStore)         \
  /* constants, loads, calls and control flow */   \
  OP(push, 0x800, I32, ExecutePushInt)             \
  OP(pushs, 0x801, STR, ExecutePushString)         \
  OP(load, 0x802, VAR, ExecuteLoad)                \
  OP(pushf, 0x803, F32, ExecutePushFloat)          \
  OP(call, 0x80F, CALL, ExecuteScriptCall)         \
  OP(calld, 0x810, CALL, ExecuteScriptCall)        \
  OP(locals, 0x829, TYPES, ExecuteLocals)          \
  OP(ret, 0x82B, NONE, ExecuteReturnOp)            \
  OP(jmp, 0x82C, REL, ExecuteJump)                 \
  OP(jt, 0x82D, REL, ExecuteBranch)                \
  OP(jf, 0x82E, REL, ExecuteBranch)                \
  OP(pop, 0x82F, NONE, ExecutePop)                 \
  OP(switch, 0x830, REL, ExecuteSwitch)            \
  OP(case_eq, 0x831, REL, ExecuteCase)             \
  OP(case_gt, 0x832, REL, ExecuteCase)             \
  OP(case_lt, 0x833, REL, ExecuteCase)             \
  OP(builtin, 0x834, BUILTIN, CallBuiltin)         \
  OP(builtind, 0x835, BUILTIN, CallBuiltin)        \
  OP(args, 0x836, TYPES, ExecuteArgumentCheck)     \
  OP(loadel, 0x837, ELEM, ExecuteElementLoad)      \
  OP(case_le, 0x838, REL, ExecuteCase)             \
  OP(case_ge, 0x839, REL, ExecuteCase)             \
  OP(line, 0x83A, I16, ExecuteLine)                \
  OP(hook_decide, 0x83B, REL, ExecuteArmHook)      \
  OP(hook_skip, 0x83C, REL, ExecuteArmHook)        \
  OP(hook_cancel, 0x83D, REL, ExecuteArmHook)      \
  OP(ftoi, 0x83E, NONE, ExecuteConversion)         \
  OP(itof, 0x83F, NONE, ExecuteConversion)         \
  OP(text, 0x840, STR, ExecuteText)                \
  OP(textdraw, 0x841, NONE, ExecuteTextDraw)       \
  OP(textcmd, 0x842, STR, ExecuteText)             \
  OP(hook_all, 0x843, REL, ExecuteArmHook)         \
  OP(hook_clear, 0x844, NONE, ExecuteClearHooks)   \
  OP(skip_set, 0x845, REL, ExecuteSetSkipTarget)   \
  OP(skip_go, 0x846, NONE, ExecuteSkipGo)          \
  OP(rethook, 0x847, REL, ExecuteSetReturnHook)    \
  OP(jtable, 0x850, JTABLE, ExecuteJumpTable)

enum Opcode : uint16_t {
#define OPCODE_ENUM(name, value, operands, handler) OP_##name = value,
  DORVAK_OPCODES(OPCODE_ENUM)
#undef OPCODE_ENUM
};

enum OperandLayout {
  OPERANDS_NONE, OPERANDS_I32, OPERANDS_F32, OPERANDS_I16, OPERANDS_REL, OPERANDS_STR,
  OPERANDS_VAR, OPERANDS_ELEM, OPERANDS_CALL, OPERANDS_BUILTIN, OPERANDS_TYPES, OPERANDS_JTABLE,
};

// The mnemonic of an opcode ("st.add.i"), or null for a number that is no opcode.
const char *OpcodeName(uint16_t opcode);
OperandLayout OpcodeOperands(uint16_t opcode);  // OPERANDS_NONE for an unknown opcode
