// Fuzz harness: a bounded run of a compiled object (object_run.cpp) with the page,
// fill and copy, transforming-copy, thumbnail and sprite built-ins beside the core's,
// so scripts' handles, rectangles, levels and sizes reach the pixel operations. Every
// sprite and page and the snapshot's thumbnail are released after each input.
#include <stdint.h>

#include "core/builtins/builtins.h"
#include "core/save/save_file.h"
#include "graphics/page.h"
#include "graphics/page_builtin_tables.h"
#include "graphics/page_fill_builtins.h"
#include "graphics/sprite.h"
#include "graphics/sprite_builtins.h"
#include "tests/fuzz/object_run.h"

// Pages come from calloc: one larger than 64 MiB is refused, as the 32-bit engine's
// address space would refuse it, so a script's huge pages take the failure path.
extern "C" const char *__asan_default_options() { return "allocator_may_return_null=1:max_allocation_size_mb=64"; }

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  RegisterNumberBuiltins();
  RegisterStringBuiltins();
  RegisterArrayBuiltins();
  RegisterPageCoreBuiltinTable();
  RegisterTransformBuiltinTable();
  RegisterThumbnailBuiltinTable();
  RegisterPageFillBuiltins();
  RegisterSpriteCoreBuiltins();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FuzzRunObject(data, size);
  ReleaseSpriteAll();
  FreeSnapshot();
  while (FirstPage()) ReleasePage(FirstPage(), 1);
  return 0;
}
