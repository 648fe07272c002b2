// MemAlloc and MemRealloc: the +32 never wraps; a size that would is a failure.
#include "core/platform/memalloc.h"

#include <stdint.h>
#include <stdlib.h>

#include "core/platform/box_seam.h"

static const char kOutOfMemory[] = "メモリ容量が不足しています。処理を中断します。";

void *MemAlloc(size_t size) {
  void *p = size <= SIZE_MAX - 32 ? malloc(size + 32) : nullptr;
  if (!p) SeamMessageBox(nullptr, kOutOfMemory, "malloc", BOX_OK | BOX_ICONERROR);
  return p;
}

void *MemRealloc(void *pointer, size_t size) {
  void *p = size <= SIZE_MAX - 32 ? realloc(pointer, size + 32) : nullptr;
  if (!p) SeamMessageBox(nullptr, kOutOfMemory, "realloc", BOX_OK | BOX_ICONERROR);
  return p;
}
