// Appending entries "yymmdd_hhmm text" to the debug log.
#include "core/interp/debug_log.h"

#include <stdio.h>
#include <string.h>
#include <time.h>

#include "core/interp/diag_mode.h"
#include "core/util/sjis.h"

#ifdef _WIN32
static const char kSeparator = '\\';
#else
static const char kSeparator = '/';
#endif

static char g_logPath[260] = "debugout.log";

void SetDebugLogFolder(const char *folder) {
  char path[260];
  SjisCopy(path, sizeof path, folder ? folder : "");
  size_t n = strlen(path);
  if (n > 0) {
    const char *last = SjisFindLastChar(path, '\\');
    const char *lastSlash = SjisFindLastChar(path, '/');
    int ends = (last && last == path + n - 1) || (lastSlash && lastSlash == path + n - 1);
    if (!ends && n + 1 < sizeof path) { path[n++] = kSeparator; path[n] = 0; }
  }
  snprintf(g_logPath, sizeof g_logPath, "%sdebugout.log", path);
}

const char *DebugLogPath() { return g_logPath; }

void DebugOutLog(const char *text) {
  if (IsProductMode()) return;
  FILE *f = fopen(g_logPath, "a+t");
  if (!f) return;
  time_t now = time(nullptr);
  struct tm local;
#ifdef _WIN32
  local = *localtime(&now);
#else
  localtime_r(&now, &local);
#endif
  char year[8], month[8], day[8], hour[8], minute[8];
  snprintf(year, sizeof year, "%02d", local.tm_year % 100);
  snprintf(month, sizeof month, "%02d", local.tm_mon + 1);
  snprintf(day, sizeof day, "%02d", local.tm_mday);
  snprintf(hour, sizeof hour, "%02d", local.tm_hour);
  snprintf(minute, sizeof minute, "%02d", local.tm_min);
  fprintf(f, "%s%s%s_%s%s %s\n", year, month, day, hour, minute, text);
  fclose(f);
}
