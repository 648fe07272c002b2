// Picture file reading on the data file system.
#include "graphics/pic_file.h"

#include <stdlib.h>
#include <string.h>

#include "core/datafs/datafile.h"
#include "core/platform/memalloc.h"
#include "graphics/pic_image.h"

// A file larger than any picture the decoders accept, with room for headers and
// uncompressed PNG data, is not read at all.
static const int64_t kMaxPictureFile = int64_t(PIC_MAX_BYTES + PIC_MAX_BYTES / 2);
static const int kReadAttempts = 3;

int ReadPictureBytes(const char *name, PicBytes *out) {
  out->data = nullptr;
  out->size = 0;
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    FreePicBytes(out);
    DataStream *f = FfopenStream(name);
    int64_t size = DataStreamSize(f);
    uint8_t *data = size > 0 && size <= kMaxPictureFile ? static_cast<uint8_t *>(MemAlloc(size_t(size))) : nullptr;
    if (!data) {
      DataStreamClose(f);
      return -1;
    }
    out->data = data;
    out->size = DataStreamRead(f, data, size_t(size));
    DataStreamClose(f);
    if (out->size == size_t(size)) return 0;
  }
  // The file stays short: what was read goes to the decoder, which fails on what is missing.
  return 0;
}

size_t ReadPictureHead(const char *name, uint8_t *out, size_t size) {
  memset(out, 0, size);
  DataStream *f = FfopenStream(name);
  size_t got = DataStreamRead(f, out, size);
  DataStreamClose(f);
  return got;
}

void FreePicBytes(PicBytes *bytes) {
  free(bytes->data);
  bytes->data = nullptr;
  bytes->size = 0;
}
