// Objects in the native build: plain files in the current folder.
#include <stdio.h>
#include <stdlib.h>

#include "core/interp/script_object.h"

// Supplies objects from plain files through a table of four functions, with nothing to mount and a
// file time of 0 for every name.
static int Exists(const char *name) {
  FILE *f = fopen(name, "rb");
  if (f) fclose(f);
  return f != nullptr;
}

static void MountScenarioGroups() {}
static uint64_t LooseTime(const char *name) { return 0; }

static uint8_t *ReadAll(const char *name, size_t *size) {
  FILE *f = fopen(name, "rb");
  if (!f) return nullptr;
  size_t used = 0, capacity = 4096;
  uint8_t *data = static_cast<uint8_t *>(malloc(capacity));
  while (data) {
    used += fread(data + used, 1, capacity - used, f);
    // A short read ends the loop. A file of exactly 4096 bytes fills the buffer, so it grows to
    // 8192 and the next read adds nothing.
    if (used < capacity) break;
    uint8_t *grown = static_cast<uint8_t *>(realloc(data, capacity * 2));
    if (!grown) { free(data); data = nullptr; break; }
    data = grown;
    capacity *= 2;
  }
  fclose(f);
  *size = used;
  return data;
}

static const ObjectSource kFileSource = {Exists, MountScenarioGroups, LooseTime, ReadAll};

const ObjectSource *DefaultObjectSource() { return &kFileSource; }
