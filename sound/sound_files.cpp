// The file operations the decoders use, with plain files as the default.
#include "sound/sound_files.h"

// Opens go through a replaceable table, whereas SoundReopenAt goes straight to the kept place,
// whichever table is set.
static DataStream *PlainOpen(const char *name) { return OpenDataStreamAt(name, 0, -1); }

static const SoundFileOps kPlainFiles = {PlainOpen};
static const SoundFileOps *g_ops = &kPlainFiles;

void SoundSetFileOps(const SoundFileOps *ops) { g_ops = ops ? ops : &kPlainFiles; }
int SoundFileOpsAreDefault() { return g_ops == &kPlainFiles; }

DataStream *SoundOpenData(const char *name) { return g_ops->open(name); }

DataStream *SoundReopenAt(const DataPlace *place, int64_t offset) {
  DataStream *s = ReopenDataPlace(place);
  // A failed seek closes the stream here, so the caller owns either a positioned stream or
  // nothing.
  if (s && DataStreamSeek(s, offset) != 0) {
    DataStreamClose(s);
    return nullptr;
  }
  return s;
}
