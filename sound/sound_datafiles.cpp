// The engine's sound files come from the data file system: archives and loose
// folders, with the retry box while a file cannot be opened.
#include "core/datafs/datafile.h"
#include "sound/sound_files.h"

static FILE *DataOpen(const char *name) { return Ffopen(name, "rb"); }
static FILE *PathOpen(const char *path) { return fopen(path, "rb"); }

static const SoundFileOps kDataFiles = {DataOpen, ResolveDataFile, GetDataFileSize, PathOpen};

void SoundUseDataFiles() { SoundSetFileOps(&kDataFiles); }
