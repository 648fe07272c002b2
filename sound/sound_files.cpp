// The file operations the decoders use, with plain files as the default.
#include "sound/sound_files.h"

#include <string.h>

#include "sound/sound_reader.h"

static FILE *PlainOpen(const char *name) { return fopen(name, "rb"); }

static char *PlainResolve(const char *name, char *out) {
  FILE *f = fopen(name, "rb");
  if (!f) { out[0] = 0; return nullptr; }
  fclose(f);
  snprintf(out, 260, "%s", name);
  return out;
}

static int32_t PlainSize(const char *name) {
  FILE *f = fopen(name, "rb");
  if (!f) return 0;
  int64_t n = SoundFileLength(f);
  fclose(f);
  return n > 0 && n < INT32_MAX ? static_cast<int32_t>(n) : 0;
}

static const SoundFileOps kPlainFiles = {PlainOpen, PlainResolve, PlainSize, PlainOpen};
static const SoundFileOps *g_ops = &kPlainFiles;

void SoundSetFileOps(const SoundFileOps *ops) { g_ops = ops ? ops : &kPlainFiles; }
int SoundFileOpsAreDefault() { return g_ops == &kPlainFiles; }

FILE *SoundOpenData(const char *name) { return g_ops->open_data(name); }
char *SoundResolve(const char *name, char *out) {
  out[0] = 0;
  return g_ops->resolve(name, out);
}
int32_t SoundDataSize(const char *name) { return g_ops->size(name); }
FILE *SoundOpenPath(const char *path) { return path[0] ? g_ops->open_path(path) : nullptr; }
