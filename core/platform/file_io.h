// Plain files as the programs see them: 64-bit positions and lengths over the C
// stream, so archives past 2 GB still seek. The Windows side uses the CRT's 64-bit
// calls; the native side the POSIX ones.
#pragma once
#include <stdint.h>
#include <stdio.h>

int FileSeek(FILE *file, int64_t position);  // from the start; 0 done, -1 failed
int64_t FileTell(FILE *file);                // -1 on failure
int64_t FileLength(FILE *file);              // keeps the position; -1 on failure
