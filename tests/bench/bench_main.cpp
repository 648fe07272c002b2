// Runs the registered benchmark cases and prints one line per figure.
#include <stdio.h>
#include <string.h>

#include <chrono>
#include <vector>

#include "tests/bench/bench.h"

// Collects the cases that BENCH registers during static initialization, then main runs those whose
// names contain the first argument, in registration order.
struct BenchCase { const char *name; BenchFn fn; };

static std::vector<BenchCase> &Cases() {
  // Built on first use, so a registration works whichever file's static objects are initialized
  // first.
  static std::vector<BenchCase> cases;
  return cases;
}

int BenchRegister(const char *name, BenchFn fn) {
  Cases().push_back({name, fn});
  return 0;
}

double BenchNowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void BenchReport(const char *name, double value, const char *unit) {
  printf("%-48s %12.2f %s\n", name, value, unit);
  fflush(stdout);
}

void BenchReportRatio(const char *name, const std::vector<double> &rounds, const char *anchor) {
  std::vector<double> sorted = rounds;
  std::sort(sorted.begin(), sorted.end());
  // Seven rounds give the fourth smallest; an even number gives the upper of the two middle
  // values.
  double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
  printf("%-48s %7.2f x %s (rounds %.2f-%.2f)\n", name, median, anchor, sorted.empty() ? 0 : sorted.front(),
         sorted.empty() ? 0 : sorted.back());
  fflush(stdout);
}

int main(int argc, char **argv) {
  const char *filter = argc > 1 ? argv[1] : "";
  for (const BenchCase &c : Cases())
    if (strstr(c.name, filter)) c.fn();
  return 0;
}
