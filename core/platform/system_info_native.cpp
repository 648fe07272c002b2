// System queries on the native build: the host's free memory and processors; the
// native build stands for an NT system of Vista or later with MMX.
#include "core/platform/system_info.h"

#include <unistd.h>

#include <thread>

static int g_mmxOverride = -1;
static int g_processorOverride = -1;

int GetAvailPhysMemory() {
  long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || size <= 0) return 0x40000000;
  unsigned long long bytes = static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(size);
  return bytes > 0x7FFFFFFFull ? 0x7FFFFFFF : static_cast<int>(bytes);
}

int IsWindowsNt() { return 1; }
int IsVistaOrLater() { return 1; }
int HasMmx() { return g_mmxOverride >= 0 ? g_mmxOverride : 1; }
void OverrideHasMmx(int value) { g_mmxOverride = value; }

int GetProcessorCount() {
  if (g_processorOverride >= 0) return g_processorOverride;
  static int count = -1;
  if (count < 0) {
    unsigned n = std::thread::hardware_concurrency();
    count = n > 0 ? static_cast<int>(n) : 1;
  }
  return count;
}

void OverrideProcessorCount(int value) { g_processorOverride = value; }
