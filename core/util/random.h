// The one process-wide random generator: the C runtime's classic sequence
// (seed * 214013 + 2531011, bits 16 to 30), values 0 to 32767. Thread ids, the
// rand built-ins and mahjong all draw from it, so draw orders repeat on every build.
#pragma once
#include <stdint.h>

void RandSeed(uint32_t seed);
int RandNext();                      // 0..32767
inline int RandMod(int n) { return n > 0 ? RandNext() % n : 0; }  // r(n)
uint32_t RandState();                // for saving and for tests

// For tests that force one branch: the next draws give these values (each kept in
// 0..32767), at most 64 of them, before the sequence goes on where it stood. A new
// feed replaces what is left of the last one; a count of 0 ends it.
void RandFeed(const int *values, int count);
int RandFedLeft();                   // fed values not drawn yet
