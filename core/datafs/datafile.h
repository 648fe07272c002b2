// Data file system: bare file names resolved through the data folder and the
// mounted archive groups (".arc" V1/V2/V3) and loose folder groups, in search order.
// One re-entrant lock serialises every operation (the sound stream thread opens files too).
#pragma once
#include <stdint.h>
#include <stdio.h>

#include "core/datafs/data_stream.h"

// Group kinds returned by OpenArchiveGroup.
enum { GROUP_FOLDER = 0, GROUP_ARCHIVE = 1, GROUP_ARCHIVE_V3 = 2, GROUP_MISSING = -1 };

int OpenArchiveGroup(const char *name, int streamFlag);  // mounts or re-mounts in place
struct ArchiveGroup;
ArchiveGroup *ResetArchiveGroup(const char *name);       // empties a group, keeps its place
void SetDataFolder(const char *path);                    // appends "\\" when missing
const char *GetDataFolder();                             // "" until set

// The lookup every reader uses: the stream of the file or archive member that the
// search finds, bounded to it (null when not found). FfopenStream shows the retry box
// until the name opens; Cancel ends the program.
DataStream *OpenDataStream(const char *name);
DataStream *FfopenStream(const char *name);
// The same search as a plain C stream positioned at the data (an archive member's
// stream runs on into the archive); mode is passed to the open ("rb", "rt").
FILE *OpenDataFile(const char *name, const char *mode);  // null when not found
FILE *Ffopen(const char *name, const char *mode);        // retry box until it opens
char *ResolveDataFile(const char *name, char *out);      // out (260 bytes) or null
int DataFileExists(const char *name);
int HasDataFile(const char *name);
// A size for scripts: a member's index size or a plain file's length, 0 when not found.
// Its search differs (names with a folder part are looked up in the groups too), so
// readers take the size of the stream they opened instead.
int32_t GetDataFileSize(const char *name);
uint64_t GetLooseFileTime(const char *name);
void ArcFsCleanup();
// The setup program: lookups that no group answers fall back to the plain file of the
// given name relative to the current folder.
void SetLooseFilesAllowed(int allowed);

// The work of the regist_arcfile and release_arcfile built-ins: the group named by the
// path's file-name part without folder and extension. RegistArcFile returns the
// group kind; ReleaseArcFile 0, or -1 when no group has that name.
int RegistArcFile(const char *path);
int ReleaseArcFile(const char *path);
