// The bounded run of a compiled object that the object harnesses share.
#pragma once
#include <stddef.h>
#include <stdint.h>

// Loads the bytes as the object "fuzz" and runs it within the budgets; every thread,
// variable and object is gone afterwards. installHooks, when given, fills the harness's
// interpreter hooks after they were put back to their defaults for the run.
void FuzzRunObject(const uint8_t *data, size_t size, void (*installHooks)() = nullptr);
