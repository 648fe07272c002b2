// The work of the fill, copy and blend built-ins (grp_boxfill ... grp_revmulcopy) on
// page handles, apart from the operand stack: arguments in call order (arg[0] is the
// first), count n with missing arguments read as 0; each validates its pages, clips,
// draws, reports what it drew dirty, and returns null or the refusal message that the
// built-in passes to the script error reporter.
#pragma once
#include <stdint.h>

typedef const char *(*PageFillOp)(int32_t n, const int32_t *arg);

const char *GrpBoxfill(int32_t n, const int32_t *arg);          // page, x, y, w, h, colour
const char *GrpExtBoxfill(int32_t n, const int32_t *arg);       // ..., colour, level
const char *GrpMulBoxfill(int32_t n, const int32_t *arg);       // page, x, y, w, h, colour
const char *GrpOverlayBoxfill(int32_t n, const int32_t *arg);   // page, x, y, w, h, colour
const char *GrpReverse(int32_t n, const int32_t *arg);          // page, x, y, w, h
const char *GrpSepia(int32_t n, const int32_t *arg);            // page, x, y, w, h, dark, light [, level]
const char *GrpCopy(int32_t n, const int32_t *arg);             // src, sx, sy, w, h, dst [, dx = sx [, dy = sy]]
const char *GrpSwap(int32_t n, const int32_t *arg);             // as grp_copy
const char *GrpExtCopy(int32_t n, const int32_t *arg);          // as grp_copy [, level = 0]
const char *GrpMulCopy(int32_t n, const int32_t *arg);          // as grp_copy, both 8-bit
const char *GrpRevMulCopy(int32_t n, const int32_t *arg);       // as grp_copy, both 8-bit

enum { PAGE_FILL_MAX_ARGS = 9 };
