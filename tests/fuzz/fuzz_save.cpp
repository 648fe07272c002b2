// Fuzz harness: save files ("dorvak_*.sav"). Frames may name one object, "A.DVO",
// made of the input's first 64 bytes when those parse as an object (so code positions
// are checked against a real code size). The input is checked whole; one that passes
// is restored into a fresh main thread, whose values must then all be of valid types
// with their objects in place, and whose frames must lie inside the stack.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "core/interp/interp_state.h"
#include "core/interp/script_object.h"
#include "core/interp/script_thread.h"
#include "core/save/save_file.h"

static const uint8_t *g_data;
static size_t g_size;

static int ObjectBytesParse() {
  ObjectImage image;
  return g_size >= 64 && ParseObjectImage(g_data, 64, &image);
}
static int Exists(const char *name) { return strcmp(name, "A.DVO") == 0 && ObjectBytesParse(); }
static void Mount() {}
static uint64_t Time(const char *) { return 0; }
static uint8_t *ReadAll(const char *name, size_t *size) {
  if (!Exists(name)) return nullptr;
  uint8_t *copy = static_cast<uint8_t *>(malloc(64));
  memcpy(copy, g_data, 64);
  *size = 64;
  return copy;
}
static const ObjectSource kSource = {Exists, Mount, Time, ReadAll};

static void CheckValues(const Item *items, int32_t count) {
  for (int32_t k = 0; k < count; ++k) {
    if (!IsValidType(items[k].type)) abort();
    if (IsRefType(items[k].type) && !items[k].value.p) abort();
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  g_data = data;
  g_size = size;
  SetObjectSource(&kSource);
  ScriptThread *main = NewScriptThread(0);
  SwitchThread(main);
  if (PrepareLoadImage(data, size) == 0 && LoadSaveFile()) {
    CheckValues(GlobalTable().items, GlobalTable().count);
    CheckValues(main->vars.items, main->vars.count);
    const int32_t sp = main->frames[main->depth].sp;
    if (sp >= main->stackCapacity) abort();
    CheckValues(main->stack, sp);
  }
  DropPendingLoad();
  FreeSnapshot();
  ResetInterpreter();
  return 0;
}
