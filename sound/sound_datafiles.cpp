// The engine's sound files come from the data file system: archives and loose
// folders, with the retry box while a file cannot be opened.
#include "core/datafs/datafile.h"
#include "sound/sound_files.h"

static const SoundFileOps kDataFiles = {FfopenStream};

void SoundUseDataFiles() { SoundSetFileOps(&kDataFiles); }
