// System queries on Windows: physical memory, version, CPUID and the processor count
// (GetNativeSystemInfo looked up by name).
#include "core/platform/system_info.h"

#include <windows.h>

// Answers questions about the machine, keeping most results in statics where -1 means not asked
// yet. IsVistaOrLater builds on IsWindowsNt, and HasMmx on HasCpuid. Overrides live apart from the
// cached answers, so setting one back to -1 brings the real answer back. GetAvailPhysMemory keeps
// nothing and asks the system at each call.
static int g_isNt = -1;
static int g_isVista = -1;
static int g_hasCpuid = -1;
static int g_hasMmx = -1;
static int g_processorCount = -1;
static int g_mmxOverride = -1;
static int g_processorOverride = -1;

int GetAvailPhysMemory() {
  MEMORYSTATUS status;
  status.dwLength = sizeof status;
  GlobalMemoryStatus(&status);
  // Tested before the clamp below, which would otherwise turn the saturated value into 2 GiB - 1.
  if (status.dwAvailPhys == 0xFFFFFFFFu) return 0x40000000;
  // The count is kept as a signed 32-bit value; anything above 2 GiB reads as 2 GiB - 1.
  return status.dwAvailPhys > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(status.dwAvailPhys);
}

int IsWindowsNt() {
  // GetVersion leaves the top bit clear on the NT family.
  if (g_isNt < 0) g_isNt = (GetVersion() & 0x80000000u) ? 0 : 1;
  return g_isNt;
}

int IsVistaOrLater() {
  if (g_isVista < 0) {
    // Stored first, so a failed version call is remembered as "no" and not tried again.
    g_isVista = 0;
    if (IsWindowsNt()) {
      OSVERSIONINFOEXA info;
      ZeroMemory(&info, sizeof info);
      // GetVersionExA tells the plain and the extended record apart by this size and fails without
      // a valid one.
      info.dwOSVersionInfoSize = sizeof info;
      if (GetVersionExA(reinterpret_cast<OSVERSIONINFOA *>(&info)) && info.dwPlatformId == VER_PLATFORM_WIN32_NT &&
          info.dwMajorVersion >= 6)
        g_isVista = 1;
    }
  }
  return g_isVista;
}

// CPUID exists when bit 21 (ID) of EFLAGS can be toggled.
static int HasCpuid() {
  if (g_hasCpuid < 0) {
    unsigned before, after;
    // Saves the flags in before, writes them back with bit 21 flipped, reads the outcome into
    // after and restores the original flags. Bit 21 of before ^ after is set only if the flip
    // held.
    __asm__ volatile(
        "pushfl\n\tpopl %0\n\tmovl %0, %1\n\txorl $0x200000, %1\n\tpushl %1\n\tpopfl\n\t"
        "pushfl\n\tpopl %1\n\tpushl %0\n\tpopfl"
        : "=&r"(before), "=&r"(after)
        :
        : "cc");
    g_hasCpuid = ((before ^ after) & 0x200000u) ? 1 : 0;
  }
  return g_hasCpuid;
}

int HasMmx() {
  if (g_mmxOverride >= 0) return g_mmxOverride;
  if (g_hasMmx < 0) {
    g_hasMmx = 0;
    // Running cpuid on a processor without it raises an invalid-instruction fault, hence this
    // check first.
    if (HasCpuid()) {
      unsigned a = 1, b, c, d;
      __asm__ volatile("cpuid" : "+a"(a), "=b"(b), "=c"(c), "=d"(d));
      // Leaf 1 reports MMX in bit 23 of EDX.
      g_hasMmx = (d >> 23) & 1u;
    }
  }
  return g_hasMmx;
}

void OverrideHasMmx(int value) { g_mmxOverride = value; }

int GetProcessorCount() {
  if (g_processorOverride >= 0) return g_processorOverride;
  if (g_processorCount < 0) {
    // The answer stays 1 if the library or the function cannot be found.
    g_processorCount = 1;
    typedef void(WINAPI * NativeInfoFn)(LPSYSTEM_INFO);
    HMODULE kernel = LoadLibraryA("Kernel32.dll");
    if (kernel) {
      // A direct import would keep the program from starting on a Windows without this function.
      NativeInfoFn fn = reinterpret_cast<NativeInfoFn>(reinterpret_cast<void *>(GetProcAddress(kernel, "GetNativeSystemInfo")));
      if (fn) {
        SYSTEM_INFO info;
        fn(&info);
        g_processorCount = info.dwNumberOfProcessors > 0 ? static_cast<int>(info.dwNumberOfProcessors) : 1;
      }
      FreeLibrary(kernel);
    }
  }
  return g_processorCount;
}

void OverrideProcessorCount(int value) { g_processorOverride = value; }
