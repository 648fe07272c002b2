// Host calls and allocation of the fuzz harness that runs objects; they take the place
// of the native host files at link time.
#include "tests/fuzz/fuzz_host.h"

#include <stdlib.h>

#include "core/platform/diag_host.h"
#include "core/platform/interp_host.h"
#include "core/platform/memalloc.h"

enum { RETRIES_PER_INPUT = 16 };

extern "C" size_t __sanitizer_get_current_allocated_bytes();

static uint32_t g_now = 1000;
static int g_boxes;

static size_t g_heapBase;  // live bytes when the input began

void FuzzHostBegin() {
  g_boxes = 0;
  g_heapBase = __sanitizer_get_current_allocated_bytes();
}

uint32_t HostSystemTime() { return g_now; }
void HostSleep(int ms) { g_now += uint32_t(ms > 0 ? ms : 1); }
int HostRetryBox(const char *) {
  if (++g_boxes > RETRIES_PER_INPUT) throw FuzzProgramEnd{-1};  // Cancel
  return 1;
}
void HostFatalBox(const char *) { throw FuzzProgramEnd{-1}; }
int HostYesNoBox(const char *) { return 1; }
void HostEndProcess(int code) { throw FuzzProgramEnd{code}; }

// The diagnostic built-ins' boxes answer OK, quietly.
int HostScriptBox(int, int, const char *) { return 1; }
void HostTraceBox(const char *) {}
void HostClipboardText(const char *) {}
int32_t HostDeveloperOption(int) { return 0; }

// Allocation as in the native build (exact blocks), refused once this input's share of
// the live heap would pass 64 MiB (the fuzzer's own corpus is not counted): a script's
// huge arrays then take the engine's out-of-memory path, as
// they do when the 32-bit engine's memory runs out, and do so quickly.
static const size_t kHeapCap = size_t(64) << 20;

static int Fits(size_t size) {
  size_t live = __sanitizer_get_current_allocated_bytes();
  size_t used = live > g_heapBase ? live - g_heapBase : 0;
  return size <= kHeapCap && used <= kHeapCap - size;
}

void *MemAlloc(size_t size) { return Fits(size) ? malloc(size) : nullptr; }
void *MemRealloc(void *pointer, size_t size) { return Fits(size) ? realloc(pointer, size ? size : 1) : nullptr; }
