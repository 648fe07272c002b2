// Data files for the fuzz harnesses: named byte blocks written once per input to a
// private folder, each with other bytes before and after it, and opened as a stream
// bounded to the block, the way the data file system serves an archive member.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "core/datafs/data_stream.h"

void FuzzFilesClear();
void FuzzFileAdd(const char *name, const uint8_t *data, size_t size);
DataStream *FuzzFileOpen(const char *name);  // null for an unknown name
// The sound decoders' file operations over these files.
void FuzzUseSoundFiles();
