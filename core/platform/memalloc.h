// Allocation with 32 spare bytes; on failure a box says so and null is returned.
// Blocks are released with free().
#pragma once
#include <stddef.h>

void *MemAlloc(size_t size);
void *MemRealloc(void *pointer, size_t size);
