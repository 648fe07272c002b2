// A data file as the data file system found it: a plain file, or an archive member,
// read through the window [base, base + size) of the file that holds it. Reads and
// seeks never leave the window, so a reader cannot run on into the next member
// whatever its own lengths say, and the size a reader works with is always the size
// of what it opened.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

enum { DATA_PLACE_PATH = 260 };

// Where a stream's data lies: the file or archive that holds it and the window in it.
// Readers that read piecewise over a long time (the sound fills) keep the place and
// reopen it for each read instead of holding a handle.
struct DataPlace {
  char path[DATA_PLACE_PATH];  // empty: nowhere
  int64_t base;
  int64_t size;
};

struct DataStream {
  FILE *file;
  int64_t position;  // next byte of the window, 0 .. place.size
  DataPlace place;
};

// Opens the window of a known place with a plain binary open. A window reaching past
// the end of the file (which changed since it was found) is cut to what the file
// holds; size -1 means the whole file from base. Null when the file does not open.
DataStream *OpenDataStreamAt(const char *path, int64_t base, int64_t size);
DataStream *ReopenDataPlace(const DataPlace *place);
// Takes over an open file (on success and on failure alike) as the stream of the
// window [base, base + size); the file's length bounds the window as above.
DataStream *DataStreamFromFile(FILE *file, const char *path, int64_t base, int64_t size);

// Reads up to n bytes at the position; returns the bytes read (0 at the end).
size_t DataStreamRead(DataStream *stream, void *out, size_t n);
// Moves to a position inside the window (0 .. size); 0 done, -1 outside or failed.
int DataStreamSeek(DataStream *stream, int64_t position);
int64_t DataStreamTell(const DataStream *stream);
int64_t DataStreamSize(const DataStream *stream);
void DataStreamClose(DataStream *stream);  // null is fine

// Reads the whole window into a new block (malloc'ed, one zero byte after the data)
// when it holds at most limit bytes. 0 with *out and *size set, -1 (nothing kept)
// when the stream is larger, an allocation fails or the read comes up short.
int DataStreamReadAll(DataStream *stream, size_t limit, uint8_t **out, size_t *size);
