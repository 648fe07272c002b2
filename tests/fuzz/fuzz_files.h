// Files in memory for the fuzz harnesses: named byte blocks that the sound decoders
// open as if the data file system had found them, each open a fresh read-only stream.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

void FuzzFilesClear();
// The bytes are not copied: they must outlive the files (the harness input does).
void FuzzFileAdd(const char *name, const uint8_t *data, size_t size);
FILE *FuzzFileOpen(const char *name);  // null for an unknown name
// The sound decoders' file operations over these files.
void FuzzUseSoundFiles();
