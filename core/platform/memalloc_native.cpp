// MemAlloc and MemRealloc for the native (sanitizer) build: blocks of exactly the size
// asked for, without the 32 spare bytes of the Windows build, so that the address
// sanitizer sees a read or write even one byte past a block. The out-of-memory message
// goes to standard error.
#include "core/platform/memalloc.h"

#include <stdio.h>
#include <stdlib.h>

void *MemAlloc(size_t size) {
  void *p = malloc(size);  // a 0-byte block is a unique pointer no byte of which may be read
  if (!p) fprintf(stderr, "malloc: out of memory\n");
  return p;
}

void *MemRealloc(void *pointer, size_t size) {
  // realloc to 0 bytes may free the block and answer null, which reads as a failure
  // that keeps the old (freed) pointer: a 0-byte request keeps one byte instead.
  void *p = realloc(pointer, size ? size : 1);
  if (!p) fprintf(stderr, "realloc: out of memory\n");
  return p;
}
