// Named byte blocks opened as read-only memory streams.
#include "tests/fuzz/fuzz_files.h"

#include <string.h>
#include <strings.h>

#include <string>
#include <vector>

#include "sound/sound_files.h"

struct MemoryFile {
  std::string name;
  const uint8_t *data;
  size_t size;
};
static std::vector<MemoryFile> g_files;
static const uint8_t kEmpty[1] = {0};

void FuzzFilesClear() { g_files.clear(); }

void FuzzFileAdd(const char *name, const uint8_t *data, size_t size) { g_files.push_back({name, data, size}); }

static const MemoryFile *Find(const char *name) {
  for (const MemoryFile &f : g_files)
    if (!strcasecmp(f.name.c_str(), name)) return &f;
  return nullptr;
}

FILE *FuzzFileOpen(const char *name) {
  const MemoryFile *f = Find(name);
  if (!f) return nullptr;
  // fmemopen refuses a 0-byte buffer: an empty file is a 1-byte buffer read as empty.
  FILE *s = fmemopen(const_cast<uint8_t *>(f->size ? f->data : kEmpty), f->size ? f->size : 1, "rb");
  if (s && !f->size) fseek(s, 1, SEEK_SET);
  return s;
}

static char *Resolve(const char *name, char *out) {
  if (!Find(name)) {
    out[0] = 0;
    return nullptr;
  }
  snprintf(out, 260, "%s", name);
  return out;
}

static int32_t Size(const char *name) {
  const MemoryFile *f = Find(name);
  return f ? static_cast<int32_t>(f->size) : 0;
}

static const SoundFileOps kMemoryFiles = {FuzzFileOpen, Resolve, Size, FuzzFileOpen};

void FuzzUseSoundFiles() { SoundSetFileOps(&kMemoryFiles); }
