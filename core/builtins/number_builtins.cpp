// Number built-ins: random numbers from the one process-wide generator, the script
// clock, integer helpers, trigonometry in degrees, number and text conversions, the
// name hash of a text, and the local date and time as text.
#include "core/builtins/builtins.h"

#include <math.h>
#include <stdio.h>
#include <time.h>

#include "core/builtins/builtin_results.h"
#include "core/interp/builtin_table.h"
#include "core/interp/script_clock.h"
#include "core/interp/script_error.h"
#include "core/util/crc.h"
#include "core/util/random.h"
#include "core/util/sjis.h"

static int Rand(const BuiltinCall &c) {
  int32_t n = ArgInt(c, 0);
  if (n == 0) {
    ScriptError("乱数の種に０が指定されました。");
    return PushedInt(0);
  }
  return PushedInt(RandNext() % n);  // the draw is 0..32767, so no quotient overflows
}

static int RandFloat(const BuiltinCall &) {
  int r;
  do r = RandNext();
  while (r == 32767);
  return PushedFloat(float(r / 32767.0));
}

static int Timer(const BuiltinCall &) { return PushedInt(GetFrameTime()); }

// target x min(|clock - start|, duration) / duration, in 64 bits so that no product
// of a large target and a long duration wraps.
static int TimerProgress(const BuiltinCall &c) {
  int32_t start = ArgInt(c, 0), duration = ArgInt(c, 1), target = ArgInt(c, 2);
  if (duration <= 0) return PushedInt(target);
  int64_t elapsed = TimeDiff(GetFrameTime(), start);
  if (elapsed < 0) elapsed = -elapsed;
  if (elapsed > duration) elapsed = duration;
  return PushedInt(int32_t(int64_t(target) * elapsed / duration));
}

static int Max(const BuiltinCall &c) {
  int32_t best = ArgInt(c, 0);
  for (int k = 1; k < c.n; ++k)
    if (ArgInt(c, k) > best) best = ArgInt(c, k);
  return PushedInt(best);
}

static int Min(const BuiltinCall &c) {
  int32_t best = ArgInt(c, 0);
  for (int k = 1; k < c.n; ++k)
    if (ArgInt(c, k) < best) best = ArgInt(c, k);
  return PushedInt(best);
}

static int Abs(const BuiltinCall &c) {
  int32_t n = ArgInt(c, 0);
  return PushedInt(n < 0 ? int32_t(0u - uint32_t(n)) : n);  // the most negative int stays as it is
}

static const double kRadiansPerDegree = 0.017453292519444445;  // 3.1415926535 / 180

static int Sin(const BuiltinCall &c) { return PushedFloat(float(sin(ArgFloat(c, 0) * kRadiansPerDegree))); }
static int Cos(const BuiltinCall &c) { return PushedFloat(float(cos(ArgFloat(c, 0) * kRadiansPerDegree))); }
static int Tan(const BuiltinCall &c) { return PushedFloat(float(tan(ArgFloat(c, 0) * kRadiansPerDegree))); }

static int Itoa(const BuiltinCall &c) {
  char text[16];
  snprintf(text, sizeof text, "%d", ArgInt(c, 0));
  return PushedText(text);
}

// The leading decimal number after blanks and an optional sign; digits beyond the
// range of an int give its largest or smallest value.
static int Atoi(const BuiltinCall &c) {
  const unsigned char *p = reinterpret_cast<const unsigned char *>(ArgText(c, 0));
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  int negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  int64_t v = 0;
  for (; *p >= '0' && *p <= '9'; ++p)
    if (v <= 0x80000000ll) v = v * 10 + (*p - '0');
  if (negative) v = -v;
  if (v > 0x7FFFFFFFll) v = 0x7FFFFFFFll;
  if (v < -0x80000000ll) v = -0x80000000ll;
  return PushedInt(int32_t(v));
}

static int Crc32Str(const BuiltinCall &c) {
  char text[2048];
  SjisCopy(text, sizeof text, ArgText(c, 0));
  SjisToLower(text);
  return PushedInt(int32_t(Crc32String(text)));
}

static struct tm LocalNow() {
  time_t now = time(nullptr);
  struct tm local;
#ifdef _WIN32
  local = *localtime(&now);
#else
  localtime_r(&now, &local);
#endif
  return local;
}

static int StrDate(const BuiltinCall &) {
  struct tm t = LocalNow();
  char text[32];
  snprintf(text, sizeof text, "%02d/%02d/%02d", t.tm_year % 100, t.tm_mon + 1, t.tm_mday);
  return PushedText(text);
}

static int StrTime(const BuiltinCall &) {
  struct tm t = LocalNow();
  char text[32];
  snprintf(text, sizeof text, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  return PushedText(text);
}

static constexpr BuiltinEntry kNumberBuiltins[] = {
    BUILTIN("rand", "i", Rand),
    BUILTIN("rand_float", "", RandFloat),
    BUILTIN("timer", "", Timer),
    BUILTIN("timer_progress", "iii", TimerProgress),
    BUILTIN("max", "ii...", Max),
    BUILTIN("min", "ii...", Min),
    BUILTIN("abs", "i", Abs),
    BUILTIN("sin%", "f", Sin),
    BUILTIN("cos%", "f", Cos),
    BUILTIN("tan%", "f", Tan),
    BUILTIN("itoa$", "i", Itoa),
    BUILTIN("atoi", "s", Atoi),
    BUILTIN("crc32str", "s", Crc32Str),
    BUILTIN("strdate$", "", StrDate),
    BUILTIN("strtime$", "", StrTime),
};

void RegisterNumberBuiltins() { RegisterBuiltins(kNumberBuiltins, int(sizeof kNumberBuiltins / sizeof *kNumberBuiltins)); }
