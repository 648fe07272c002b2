// How the sound decoders reach files: the data file system in the engine, plain
// files in the current folder for tools and tests. Sound files may be archive
// members, so an opener remembers the path holding the data and the data's offset,
// and every later read reopens that path with a plain binary open.
#pragma once
#include <stdint.h>
#include <stdio.h>

struct SoundFileOps {
  FILE *(*open_data)(const char *name);           // positioned at the data; may ask to retry
  char *(*resolve)(const char *name, char *out);  // path of the file or archive (260 bytes)
  int32_t (*size)(const char *name);              // bytes of the data; 0 when unknown
  FILE *(*open_path)(const char *path);           // plain binary open
};

void SoundSetFileOps(const SoundFileOps *ops);  // null: plain files in the current folder
int SoundFileOpsAreDefault();

FILE *SoundOpenData(const char *name);
char *SoundResolve(const char *name, char *out);
int32_t SoundDataSize(const char *name);
FILE *SoundOpenPath(const char *path);

// Engine binding: the data file system's Ffopen, ResolveDataFile and GetDataFileSize.
void SoundUseDataFiles();
