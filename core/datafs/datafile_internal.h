// Records shared by the data file system's own files: the mounted groups in search
// order, the data folder, and the one re-entrant lock around every operation.
#pragma once
#include <stdint.h>

#include "core/datafs/archive_index.h"

enum { DATA_PATH_SIZE = 260, GROUP_NAME_SIZE = 256 };

// One accepted file of a loose folder group.
struct LooseEntry {
  uint64_t key;           // CRC-64 of the lower-cased bracket texts + file name
  char *fileName;         // owned: the name as found on disk
  const char *directory;  // full folder path without trailing backslash, shared per folder
};

struct ArchiveGroup {
  char path[DATA_PATH_SIZE];  // archive file, or folder with a trailing backslash
  char name[GROUP_NAME_SIZE];
  ArcHeader header;           // zeroed for a folder
  ArcEntry32 *entries32;      // V1 (converted) and V2 index, owned
  ArcEntry64 *entries64;      // V3 index, owned
  LooseEntry *loose;          // folder table, owned
  int32_t looseCount, looseCapacity;
  char **looseDirs;           // the shared directory strings, each owned once
  int32_t looseDirCount, looseDirCapacity;
  int32_t streamFlag;         // 1 for the stream and voice groups (set at the first mount)
  int32_t kind;               // GROUP_FOLDER, GROUP_ARCHIVE, GROUP_ARCHIVE_V3
  ArchiveGroup *next, *prev;
};

struct DataFsState {
  char dataFolder[DATA_PATH_SIZE];  // "" until set, else ends in a backslash
  ArchiveGroup *head, *tail;
  int looseFilesAllowed;            // setup program: plain files of the current folder last
};

extern DataFsState g_dataFs;

void DataFsLock();    // creates the lock on first use
void DataFsUnlock();

struct DataFsGuard {
  DataFsGuard() { DataFsLock(); }
  ~DataFsGuard() { DataFsUnlock(); }
  DataFsGuard(const DataFsGuard &) = delete;
  DataFsGuard &operator=(const DataFsGuard &) = delete;
};

// Scans the folder group whose path is set; returns the number of accepted files.
int ScanLooseGroup(ArchiveGroup *group);
// Frees the loose table with every name and shared directory string.
void FreeLooseTable(ArchiveGroup *group);
