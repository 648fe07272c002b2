// Reading a picture's data file into memory: the whole file or archive member, never
// more than the member holds, with a few fresh attempts when a read comes back short.
#pragma once
#include <stddef.h>
#include <stdint.h>

struct PicBytes {
  uint8_t *data;
  size_t size;
};

// Opens the name like Ffopen (its retry box until the file opens) and reads all of
// it. 0, or -1 (empty, too large or unreadable) with out empty. Free with FreePicBytes.
int ReadPictureBytes(const char *name, PicBytes *out);
// The first bytes of the file, up to size; the rest of out is zero. Returns the count read.
size_t ReadPictureHead(const char *name, uint8_t *out, size_t size);
void FreePicBytes(PicBytes *bytes);
