// Read marks: per compiled object, which source lines the main script thread has run,
// one bitmap per object, loaded once per process from the marks file in the user-data
// folder and written back at shutdown. The line instruction tests and sets the marks
// and sets the current-line-read flag of the skip modes; the read filter names objects
// whose every line counts as read.
//
// Marks file "savedata\dorvak_readmark.dss", little-endian, records to the end of the
// file, no magic and no count:
//   0    128   object name, zero-terminated (such as SCENE01.DVO)
//   128  4     bitmap size in bytes, u32: (line count + 7) / 8 + 16 when written
//   132  4     line count, u32
//   136  12    no meaning (written as zeros, ignored when read)
//   148  size  bitmap: line k is bit (k mod 8) of byte (k div 8)
// A record is kept only when its bitmap holds at least (line count + 7) / 8 bytes and
// fits in the rest of the file; a record cut short ends the file. The line instruction
// names lines 0 to 32767 only, so a bitmap never covers more than 32768 lines, whatever
// line count an object claims.
#pragma once
#include <stddef.h>
#include <stdint.h>

struct ObjRecord;
struct ScriptThread;
struct CallFrame;

enum { READ_MARK_HEADER = 148, READ_MARK_NAME = 128, READ_FILTER_BYTES = 2048, READ_MARK_LINES = 32768 };

// Bytes of bitmap the lines of an object need: (line count + 7) / 8, at most 4096.
inline uint32_t ReadMarkBitmapNeed(uint32_t lineCount) {
  return ((lineCount < READ_MARK_LINES ? lineCount : uint32_t(READ_MARK_LINES)) + 7) / 8;
}

struct ReadMark {
  char name[READ_MARK_NAME];
  uint32_t bitmapSize;
  uint32_t lineCount;
  uint8_t *bitmap;
  ReadMark *next;  // the list runs newest first
  ReadMark *prev;
};

const ReadMark *FirstReadMark();
int ReadMarkCount();
ReadMark *FindReadMark(const char *objectName);  // without regard to case
// A new record at the head of the list holding a copy of the bitmap bytes (zeroed when
// bits is null); null when memory runs out.
ReadMark *AddReadMark(const char *name, uint32_t lineCount, uint32_t bitmapSize, const uint8_t *bits);

// After the object loader has read an object: its record is found by name and kept when
// the line count matches, replaced by a fresh one when it does not (a recompiled object
// loses its marks), and none is made for an object without lines.
void AttachReadMarks(ObjRecord *object);
// The line instruction: in thread 0 the line's bit is tested and set and gives the
// current-line-read flag; then, in any thread, an object named in the read filter
// counts as read.
void MarkLine(ScriptThread *thread, CallFrame *frame, int line);

void SetReadFilter(const char *text);  // at most 2047 bytes, upper-cased
void ClearReadFilter();
const char *ReadFilter();

// Adds the records of a marks file image at the head of the list; returns how many
// were kept.
int ParseReadMarks(const uint8_t *data, size_t size);

// Where the file lives: the user-data folder (empty: the current folder).
void SetReadMarksFolder(const char *folder);
const char *ReadMarksPath();
// Whether saving is disabled (the configuration key LOADSAVEDISABLE); without a
// source it is not.
void SetReadMarksSaveDisabled(int32_t (*loadSaveDisabled)());

void LoadReadMarks();  // once per process (the first reset); a missing file gives none
// The first step of the shutdown: unless the list is empty or saving is disabled, the
// records are written to a temporary file that then replaces the marks file; then every
// record is released. 0 written, -1 not written.
int SaveReadMarks();
// Frees every record; no object or call frame keeps pointing at one.
void ReleaseReadMarks();
void ForgetReadMarksLoaded();  // lets LoadReadMarks read again (tests)

void RegisterReadMarkBuiltins();
void InstallReadMarkInterpHooks();  // the line instruction and the object loader
void InstallReadMarkHooks();        // the engine's row: the hooks and LOADSAVEDISABLE
