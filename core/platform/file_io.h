// Plain files and folders as the programs see them: Shift_JIS paths with backslashes,
// 64-bit positions and lengths, folder listings with the Windows attributes that the
// loose-folder scan looks at, and last-write times as Windows FILETIME values. The
// Windows side is the CRT and Win32; the native side maps paths to the host's UTF-8
// names with slashes, as Wine does, and treats dot-files as hidden, as Wine shows them.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

FILE *FileOpen(const char *path, const char *mode);
int FileSeek(FILE *file, int64_t position);  // from the start; 0 done, -1 failed
int64_t FileTell(FILE *file);                // -1 on failure
int64_t FileLength(FILE *file);              // keeps the position; -1 on failure

int FileRemove(const char *path);                  // 0, or -1
int FileReplace(const char *from, const char *to);  // moves over an existing file; 0, or -1
int MakeFolderAt(const char *path);                 // 0 made, -1 failed or already there
int IsFolder(const char *path);                     // 1 for an existing folder
// The absolute form of path in out (size bytes); 0, or -1 when it fails or does not fit.
int FullPathOf(const char *path, char *out, size_t size);
// The last-write time (100 ns units since 1601, high word in the upper 32 bits) of a
// file opened for reading with read and write sharing; 0 done, -1 when it does not open.
int FileWriteTime(const char *path, uint64_t *time);
// Gives an existing file that last-write time; 0 done, -1 when it cannot be set.
int FileSetWriteTime(const char *path, uint64_t time);

// A file time turned into the local time of this machine's time zone.
struct LocalTimeParts {
  int year, month, day, hour, minute, second;  // month 1..12, day 1..31
};
int FileTimeToLocal(uint64_t time, LocalTimeParts *out);  // 0, or -1 when out of range

enum { FOLDER_ENTRY_NAME = 260 };

struct FolderEntry {
  char name[FOLDER_ENTRY_NAME];  // Shift_JIS
  int folder;                    // a folder (links followed)
  int hidden;                    // hidden or system
  int link;                      // a reparse point (symbolic link, junction)
};

// Calls visit for every entry of the folder ("." and ".." included) until it returns
// nonzero. Returns -1 when the folder cannot be listed, else 0.
typedef int (*FolderVisitor)(const FolderEntry &entry, void *context);
int ListFolder(const char *folder, FolderVisitor visit, void *context);
