// Linear congruential generator with the classic C runtime constants.
#include "core/util/random.h"

static uint32_t g_randState = 1;

void RandSeed(uint32_t seed) { g_randState = seed; }

int RandNext() {
  g_randState = g_randState * 214013u + 2531011u;
  return static_cast<int>((g_randState >> 16) & 0x7FFFu);
}

uint32_t RandState() { return g_randState; }
