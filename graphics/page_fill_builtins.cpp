// Operand-stack side of the fill, copy and blend built-ins: integer arguments through
// the dispatcher's checked accessors (floats truncate), the work in page_fill_ops,
// refusals through the script error reporter, the result 0.
#include "graphics/page_fill_builtins.h"

#include "core/interp/builtin_table.h"
#include "core/interp/script_error.h"
#include "core/interp/script_stack.h"
#include "graphics/page_fill_ops.h"

// Adapts plain functions over integer arrays to the dispatcher's calling form. The template makes
// one handler per operation: it copies the call's arguments into a fixed array, runs the
// operation, reports a returned message and pushes 0 whether or not it was refused. The table
// binds script names to these handlers, and registration hands it to the dispatcher.
template <PageFillOp op>
static int PageFillHandler(const BuiltinCall &call) {
  int32_t args[PAGE_FILL_MAX_ARGS] = {0};
  const int32_t n = call.n < PAGE_FILL_MAX_ARGS ? call.n : PAGE_FILL_MAX_ARGS;
  for (int32_t k = 0; k < n; ++k) args[k] = ArgInt(call, k);
  // The real count goes along with the array, because a missing argument and a passed 0 look the
  // same in args.
  const char *message = op(n, args);
  if (message) ScriptError("%s", message);
  PushInt(0);
  return 0;
}

// Bracketed letters are optional arguments. The longest row, grp_extcopy with 6 + 3, exactly fills
// PAGE_FILL_MAX_ARGS, so a longer shape needs a larger limit.
static const BuiltinEntry kPageFillBuiltins[] = {
    BUILTIN("grp_boxfill", "iiiiii", PageFillHandler<GrpBoxfill>),
    BUILTIN("grp_extboxfill", "iiiiiii", PageFillHandler<GrpExtBoxfill>),
    BUILTIN("grp_mulboxfill", "iiiiii", PageFillHandler<GrpMulBoxfill>),
    BUILTIN("grp_overlayboxfill", "iiiiii", PageFillHandler<GrpOverlayBoxfill>),
    BUILTIN("grp_reverse", "iiiii", PageFillHandler<GrpReverse>),
    BUILTIN("grp_sepia", "iiiiiii[i]", PageFillHandler<GrpSepia>),
    BUILTIN("grp_copy", "iiiiii[ii]", PageFillHandler<GrpCopy>),
    BUILTIN("grp_swap", "iiiiii[ii]", PageFillHandler<GrpSwap>),
    BUILTIN("grp_extcopy", "iiiiii[iii]", PageFillHandler<GrpExtCopy>),
    BUILTIN("grp_mulcopy", "iiiiii[ii]", PageFillHandler<GrpMulCopy>),
    BUILTIN("grp_revmulcopy", "iiiiii[ii]", PageFillHandler<GrpRevMulCopy>),
};

void RegisterPageFillBuiltins() {
  RegisterBuiltins(kPageFillBuiltins, static_cast<int>(sizeof kPageFillBuiltins / sizeof kPageFillBuiltins[0]));
}
