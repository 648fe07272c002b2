// Save files: the in-memory snapshot that save_point takes of the main thread, the
// file it is written to, and reading a file back, checked whole when the load is
// asked for and restored after the driver's reset.
//
// Layout, little-endian: a 41,952-byte header (16 magic "DorvakSavV1.103" with its
// zero; 128 title; i32 frame depth d, thumbnail width w and height h, counts g of
// globals, t of thread variables, s of stack entries, blob size b; 1,776 sound record;
// i32 console-on flag; 40,000 history log); w x h x 3 thumbnail bytes (BGR rows, only
// when w is not 0); d + 1 frame records of 168 bytes (128 object name, code position,
// stack base, stack pointer, discard flag, line, three hook targets, skip target,
// return-hook target; positions count from the object's code, 0 none); g, t and s
// Item records; the value blob (core/save/save_values.h). The file is exactly that
// long.
#pragma once
#include <stddef.h>
#include <stdint.h>

enum {
  SAVE_HEADER_BYTES = 41952,
  SAVE_TITLE_AT = 16,
  SAVE_TITLE_BYTES = 128,
  SAVE_SOUND_AT = 172,
  SAVE_SOUND_BYTES = 1776,
  SAVE_CONSOLE_AT = 1948,
  SAVE_HISTORY_AT = 1952,
  SAVE_HISTORY_BYTES = 40000,
  SAVE_FRAME_BYTES = 168,
  SAVE_THUMB_LIMIT = 1024,  // a thumbnail side above this is refused
};

// What the save code takes from and hands to the other parts: the sound record, the
// history buffer, the console flag, the menus, the script's load/save menu and the
// movie window. Every entry answers neutrally until its owner fills it.
struct SaveLinks {
  void (*fillSoundRecord)(uint8_t *record /* 1776 */);
  void (*restoreSoundRecord)(const uint8_t *record);
  uint8_t *(*historyBuffer)();  // the live 40,000-byte history log, or null
  int32_t (*consoleOn)();
  void (*refreshMenuState)();
  void (*endLoadSaveMenu)();
  void (*closeMovieWindow)();
  int32_t (*quickNum)();  // the registry's index of the newest quick save
};
SaveLinks &SaveLinksRecord();

struct SaveFlags {
  int savePointActive;
  int saveAllowed;
  int snapshotPresent;
  int justLoaded;
};
SaveFlags &SaveState();
void ClearSaveFlags();  // the reset: save points off, saving off, no snapshot

// The slot's file name in the user-data folder ("savedata\dorvak_%04d.sav", the quick
// and last forms); numbered forces the numbered form.
void SaveSlotPath(int32_t slot, int numbered, char *out /* 260 */);

// Takes the snapshot of the main thread as it stands (the current frame inside its
// save_point call). 0 when there is no main thread or it is not the current one.
int TakeSnapshot();
void SetSnapshotTitle(const char *title);
// Replaces the thumbnail pixels (w x h BGR rows, packed); null or a side below 1: none.
void SetSnapshotThumbnail(const uint8_t *pixels, int32_t width, int32_t height);
// The snapshot's thumbnail pixels and size, or null (and 0 x 0) when it has none.
const uint8_t *SnapshotThumbnail(int32_t *width, int32_t *height);
const uint8_t *SnapshotHeader();  // the snapshot's 41,952 header bytes
// Writes the snapshot to path through a temporary file; 0 written, -1 not.
int WriteSaveFile(const char *path);
void ReleaseSnapshot();  // its values, counts 0; the thumbnail stays
void FreeSnapshot();     // everything, at shutdown
// The reset: values released, counts 0, the history log cleared in the snapshot and
// in the live history buffer.
void ResetSnapshot();

// Checks a whole file's bytes: 1 when every count, length, object name, position and
// value record holds and every named object can be loaded.
int CheckSaveImage(const uint8_t *data, size_t size);
// Reads and checks the slot's file and keeps its bytes as the pending load; 0, or -1
// when it is missing or refused (nothing kept then).
int PrepareLoad(const char *path);
int PrepareLoadImage(const uint8_t *data, size_t size);  // the same for bytes in memory
int LoadIsPending();
void DropPendingLoad();
// Restores the pending load into the freshly reset main thread and the globals;
// 1 restored, 0 when nothing was pending or the restore failed (the run then starts
// fresh). The pending bytes are dropped in either case.
int LoadSaveFile();
const uint8_t *RestoredSoundRecord();  // of the last restore, for the sound part
// The driver's two steps after a restore: the sound record handed to the sound part
// (SaveLinks::restoreSoundRecord) and the console-on flag the file was saved with.
void RestoreSoundState();
int32_t SavedTextFlag();

// The title of a slot's file when its magic matches (a static 128-byte buffer, always
// ended), or "".
const char *ReadSaveTitle(int32_t slot);
// The last-write time of a slot's file in local time, "%02d/%02d/%02d %02d:%02d:%02d"
// (year modulo 100 first), when its magic matches (a static 256-byte buffer), or "".
const char *SaveFileTimeText(int32_t slot);
// The thumbnail of a slot's file (w x h BGR rows in a malloc block the caller frees)
// when its magic matches and the file holds a whole thumbnail of sides 1 to
// SAVE_THUMB_LIMIT; null otherwise.
uint8_t *ReadSaveThumbnail(int32_t slot, int32_t *width, int32_t *height);

void RegisterSaveBuiltins();
