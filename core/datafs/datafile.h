// Data file system: bare file names resolved through the data folder and the
// mounted archive groups (".arc" V1/V2/V3) and loose folder groups, in search order.
// One re-entrant lock serialises every operation (the sound stream thread opens files too).
#pragma once
#include <stdint.h>
#include <stdio.h>

// Group kinds returned by OpenArchiveGroup.
enum { GROUP_FOLDER = 0, GROUP_ARCHIVE = 1, GROUP_ARCHIVE_V3 = 2, GROUP_MISSING = -1 };

int OpenArchiveGroup(const char *name, int streamFlag);  // mounts or re-mounts in place
struct ArchiveGroup;
ArchiveGroup *ResetArchiveGroup(const char *name);       // empties a group, keeps its place
void SetDataFolder(const char *path);                    // appends "\\" when missing
const char *GetDataFolder();                             // "" until set

FILE *OpenDataFile(const char *name, const char *mode);  // null when not found
// OpenDataFile that also gives the bytes the stream holds for the name: an archive
// member's index size, or the length of a plain file (0 when not found).
FILE *OpenDataFileSized(const char *name, const char *mode, int32_t *size);
FILE *Ffopen(const char *name, const char *mode);        // retry box until it opens
FILE *FfopenSized(const char *name, const char *mode, int32_t *size);  // Ffopen with the stream's size
char *ResolveDataFile(const char *name, char *out);      // out (260 bytes) or null
int DataFileExists(const char *name);
int HasDataFile(const char *name);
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
