// How the sound decoders reach files: the data file system in the engine, plain
// files in the current folder for tools and tests. A sound may be an archive member,
// so an opener keeps the place of the stream it opened (the file or archive and the
// member's window in it), and every later read reopens that place with a plain binary
// open, bounded to the window.
#pragma once
#include "core/datafs/data_stream.h"

struct SoundFileOps {
  DataStream *(*open)(const char *name);  // bounded to the data; may ask to retry
};

void SoundSetFileOps(const SoundFileOps *ops);  // null: plain files in the current folder
int SoundFileOpsAreDefault();

DataStream *SoundOpenData(const char *name);
// A stream on a kept place positioned at offset inside it; null when the place is
// empty, does not open, or ends before offset.
DataStream *SoundReopenAt(const DataPlace *place, int64_t offset);

// Engine binding: the data file system's FfopenStream.
void SoundUseDataFiles();
