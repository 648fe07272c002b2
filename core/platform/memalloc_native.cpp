// MemAlloc and MemRealloc for the native build: the same 32 spare bytes, the
// out-of-memory message on standard error.
#include "core/platform/memalloc.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

void *MemAlloc(size_t size) {
  void *p = size <= SIZE_MAX - 32 ? malloc(size + 32) : nullptr;
  if (!p) fprintf(stderr, "malloc: out of memory\n");
  return p;
}

void *MemRealloc(void *pointer, size_t size) {
  void *p = size <= SIZE_MAX - 32 ? realloc(pointer, size + 32) : nullptr;
  if (!p) fprintf(stderr, "realloc: out of memory\n");
  return p;
}
