// The fill, copy and blend built-ins as the dispatcher calls them: one table row per
// built-in with its key (the CRC-32 of "$", the name and "@DORVAK_INTER") and its work.
#pragma once
#include <stdint.h>

#include "graphics/page_fill_ops.h"

struct PageFillBuiltin {
  const char *name;
  uint32_t key;
  PageFillOp op;
};

extern const PageFillBuiltin kPageFillBuiltins[];
extern const int kPageFillBuiltinCount;

const PageFillBuiltin *FindPageFillBuiltin(uint32_t key);  // null when not one of these
// Reads the argCount arguments from the operand stack (the first on top), does the
// work, reports a refusal through the script error reporter and pushes 0. Returns 0.
int RunPageFillBuiltin(const PageFillBuiltin &builtin, int32_t argCount);
