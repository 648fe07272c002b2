// Bounded data streams over plain C files.
#include "core/datafs/data_stream.h"

#include <stdlib.h>
#include <string.h>

#include "core/platform/file_io.h"
#include "core/util/sjis.h"

// Presents part of an open C file as a window and keeps reads and seeks inside it. The opening
// functions all end in DataStreamFromFile, which cuts the window to what the file holds: base 100
// and size 50 in a 120-byte file leave 20 bytes. The stream's position and the file's own must
// move together, since a read starts wherever the last read or seek left the file.
DataStream *DataStreamFromFile(FILE *file, const char *path, int64_t base, int64_t size) {
  if (!file) return nullptr;
  int64_t length = FileLength(file);
  DataStream *s = static_cast<DataStream *>(calloc(1, sizeof(DataStream)));
  if (!s || length < 0 || base < 0 || FileSeek(file, base) != 0) {
    free(s);
    fclose(file);
    return nullptr;
  }
  int64_t held = base < length ? length - base : 0;
  s->file = file;
  s->place.base = base;
  s->place.size = size < 0 || size > held ? held : size;
  SjisCopy(s->place.path, sizeof s->place.path, path);
  return s;
}

DataStream *OpenDataStreamAt(const char *path, int64_t base, int64_t size) {
  if (!path || !path[0]) return nullptr;
  return DataStreamFromFile(FileOpen(path, "rb"), path, base, size);
}

DataStream *ReopenDataPlace(const DataPlace *place) {
  return OpenDataStreamAt(place->path, place->base, place->size);
}

size_t DataStreamRead(DataStream *s, void *out, size_t n) {
  int64_t left = s->place.size - s->position;
  if (left <= 0 || n == 0) return 0;
  // Compared in 64 bits before narrowing; once n is larger than left, left is sure to fit a
  // size_t.
  if (static_cast<uint64_t>(n) > static_cast<uint64_t>(left)) n = static_cast<size_t>(left);
  size_t got = fread(out, 1, n, s->file);
  // Counts what fread delivered, not what was asked for, so a short read keeps the position right.
  s->position += static_cast<int64_t>(got);
  return got;
}

int DataStreamSeek(DataStream *s, int64_t position) {
  // The end itself is a valid position; a read there returns 0.
  if (position < 0 || position > s->place.size) return -1;
  if (FileSeek(s->file, s->place.base + position) != 0) return -1;
  s->position = position;
  return 0;
}

int64_t DataStreamTell(const DataStream *s) { return s->position; }
int64_t DataStreamSize(const DataStream *s) { return s->place.size; }

void DataStreamClose(DataStream *s) {
  if (!s) return;
  fclose(s->file);
  free(s);
}

int DataStreamReadAll(DataStream *s, size_t limit, uint8_t **out, size_t *size) {
  *out = nullptr;
  *size = 0;
  // Counted from the current position: after 10 of 50 bytes have been read, 40 are wanted.
  int64_t want = s->place.size - s->position;
  if (want < 0 || static_cast<uint64_t>(want) > limit) return -1;
  uint8_t *data = static_cast<uint8_t *>(malloc(static_cast<size_t>(want) + 1));
  if (!data) return -1;
  size_t got = DataStreamRead(s, data, static_cast<size_t>(want));
  if (got != static_cast<size_t>(want)) {
    free(data);
    return -1;
  }
  data[got] = 0;
  *out = data;
  *size = got;
  return 0;
}
