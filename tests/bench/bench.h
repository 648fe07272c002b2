// Benchmark registry: a file defines cases with BENCH(name) { ... } and reports its
// figures with BenchReport; bench_main runs the cases whose names contain the filter.
// Absolute times on a shared machine swing by a third, so the figures that matter are
// ratios to an anchor measured in the same run, taken in alternating short slices.
#pragma once
#include <stdint.h>

#include <algorithm>
#include <vector>

double BenchNowSeconds();
void BenchReport(const char *name, double value, const char *unit);
// A ratio to an anchor: the median of the rounds, with their lowest and highest.
void BenchReportRatio(const char *name, const std::vector<double> &rounds, const char *anchor);
typedef void (*BenchFn)();
int BenchRegister(const char *name, BenchFn fn);

#define BENCH(name)                                              \
  static void bench_##name();                                    \
  static int bench_reg_##name = BenchRegister(#name, bench_##name); \
  static void bench_##name()

// Seconds per call of fn, over as many calls as fit in about `slice` seconds.
template <class Fn>
double BenchSecondsPerCall(Fn &fn, double slice) {
  int calls = 0;
  double start = BenchNowSeconds(), now = start;
  do {
    fn();
    ++calls;
    now = BenchNowSeconds();
  } while (now - start < slice);
  return (now - start) / calls;
}

// Speed of fn over the speed of anchor (both doing the same work per call), per round:
// each round times the anchor and fn in turn, so both see the same machine load.
template <class Anchor, class Fn>
std::vector<double> BenchSpeedRounds(Anchor anchor, Fn fn, int rounds = 7, double slice = 0.03) {
  anchor();
  fn();
  std::vector<double> ratios;
  for (int r = 0; r < rounds; ++r) {
    double a = BenchSecondsPerCall(anchor, slice);
    double f = BenchSecondsPerCall(fn, slice);
    ratios.push_back(a / f);
  }
  return ratios;
}

// Time of fn over the time of anchor, per round (1.2 = fn takes 20% longer).
template <class Anchor, class Fn>
std::vector<double> BenchTimeRounds(Anchor anchor, Fn fn, int rounds = 7, double slice = 0.05) {
  std::vector<double> ratios = BenchSpeedRounds(anchor, fn, rounds, slice);
  for (double &r : ratios) r = 1.0 / r;
  return ratios;
}
