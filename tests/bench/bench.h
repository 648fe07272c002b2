// Benchmark registry: a file defines cases with BENCH(name) { ... } and reports its
// figures with BenchReport; bench_main runs the cases whose names contain the filter.
#pragma once
#include <stdint.h>

double BenchNowSeconds();
void BenchReport(const char *name, double value, const char *unit);
typedef void (*BenchFn)();
int BenchRegister(const char *name, BenchFn fn);

#define BENCH(name)                                              \
  static void bench_##name();                                    \
  static int bench_reg_##name = BenchRegister(#name, bench_##name); \
  static void bench_##name()
