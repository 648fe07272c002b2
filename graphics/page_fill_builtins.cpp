// Operand-stack side of the fill, copy and blend built-ins: integer arguments taken
// from the top of the stack down, the work in page_fill_ops, the result 0.
#include "graphics/page_fill_builtins.h"

#include "core/crc.h"
#include "core/script_error.h"
#include "core/script_stack.h"

#define PAGE_FILL_ROW(name, op) {name, Crc32Const("$" name "@DORVAK_INTER"), op}

const PageFillBuiltin kPageFillBuiltins[] = {
    PAGE_FILL_ROW("grp_boxfill", GrpBoxfill),       PAGE_FILL_ROW("grp_extboxfill", GrpExtBoxfill),
    PAGE_FILL_ROW("grp_mulboxfill", GrpMulBoxfill), PAGE_FILL_ROW("grp_overlayboxfill", GrpOverlayBoxfill),
    PAGE_FILL_ROW("grp_reverse", GrpReverse),       PAGE_FILL_ROW("grp_sepia", GrpSepia),
    PAGE_FILL_ROW("grp_copy", GrpCopy),             PAGE_FILL_ROW("grp_swap", GrpSwap),
    PAGE_FILL_ROW("grp_extcopy", GrpExtCopy),       PAGE_FILL_ROW("grp_mulcopy", GrpMulCopy),
    PAGE_FILL_ROW("grp_revmulcopy", GrpRevMulCopy),
};
const int kPageFillBuiltinCount = sizeof kPageFillBuiltins / sizeof kPageFillBuiltins[0];

const PageFillBuiltin *FindPageFillBuiltin(uint32_t key) {
  for (const PageFillBuiltin &b : kPageFillBuiltins)
    if (b.key == key) return &b;
  return nullptr;
}

// An argument as an integer: floats truncate toward zero (saturating), other types give 0.
static int32_t IntArgument(const Item *item) {
  if (!item) return 0;
  if (item->type == TYPE_INT) return item->value.i;
  if (item->type == TYPE_FLOAT) {
    float f = BitsToFloat(item->value.u);
    if (!(f > -2147483648.0f)) return f != f ? 0 : INT32_MIN;
    if (f >= 2147483648.0f) return INT32_MAX;
    return static_cast<int32_t>(f);
  }
  return 0;
}

int RunPageFillBuiltin(const PageFillBuiltin &builtin, int32_t argCount) {
  int32_t args[PAGE_FILL_MAX_ARGS] = {0};
  const int32_t n = argCount < PAGE_FILL_MAX_ARGS ? argCount : PAGE_FILL_MAX_ARGS;
  const int32_t top = StackPointer() - 1;
  for (int32_t k = 0; k < n; ++k) args[k] = IntArgument(StackSlot(top - k));
  const char *message = builtin.op(n, args);
  if (message) ScriptError("%s", message);
  PushInt(0);
  return 0;
}
