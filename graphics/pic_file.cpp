// Picture file reading on the data file system.
#include "graphics/pic_file.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "core/datafs/datafile.h"
#include "core/platform/memalloc.h"
#include "graphics/pic_image.h"

// A file larger than any picture the decoders accept, with room for headers and
// uncompressed PNG data, is not read at all.
static const int32_t kMaxPictureFile = int32_t(PIC_MAX_BYTES + PIC_MAX_BYTES / 2);
static const int kReadAttempts = 3;

int ReadPictureBytes(const char *name, PicBytes *out) {
  out->data = nullptr;
  out->size = 0;
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    FreePicBytes(out);
    int32_t size = 0;
    FILE *f = FfopenSized(name, "rb", &size);
    uint8_t *data = size > 0 && size <= kMaxPictureFile ? static_cast<uint8_t *>(MemAlloc(size_t(size))) : nullptr;
    if (!data) {
      fclose(f);
      return -1;
    }
    out->data = data;
    out->size = fread(data, 1, size_t(size), f);
    fclose(f);
    if (out->size == size_t(size)) return 0;
  }
  // The file stays short: what was read goes to the decoder, which fails on what is missing.
  return 0;
}

size_t ReadPictureHead(const char *name, uint8_t *out, size_t size) {
  memset(out, 0, size);
  int32_t have = 0;
  FILE *f = FfopenSized(name, "rb", &have);
  size_t want = have > 0 && size_t(have) < size ? size_t(have) : size;
  size_t got = have > 0 ? fread(out, 1, want, f) : 0;
  fclose(f);
  return got;
}

void FreePicBytes(PicBytes *bytes) {
  free(bytes->data);
  bytes->data = nullptr;
  bytes->size = 0;
}
