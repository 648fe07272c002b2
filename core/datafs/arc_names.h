// Name rules of the data file system: the lower-cased key texts that archive indexes
// and loose folders are keyed by, sound names, group names taken from paths, and the
// skip rules of the loose-folder scan. All of them are Shift_JIS-aware.
#pragma once
#include <stddef.h>
#include <stdint.h>

enum { ARC_KEY_TEXT = 2048 };

// 1 when the text from the name's last "." equals ext (".txt"), in any case.
int NameHasExtension(const char *name, const char *ext);
// 1 for ".ogg" and ".wav" names: these come from the groups before the data folder.
int IsSoundName(const char *name);

// The lower-cased file-name part (with extension) of a requested name: the text whose
// CRC-32 keys V1/V2 members and whose CRC-64 keys V3 members and loose files.
void DataKeyText(const char *name, char *out, size_t size);

// Key text of a loose file: every bracketed text of the folder path below the group
// folder ("[bg]\\x" gives "bg"), then the file name, lower-cased. The setup program's
// older index (bracketsCount 0) keys the file name alone.
void LooseKeyText(const char *folderBelowGroup, const char *fileName, int bracketsCount, char *out,
                  size_t size);

// Scan rules: 1 when a sub-folder / a file is left out of a loose group. The setup
// program also leaves out ".dvs" and ".txt" files (extraKinds 1).
int LooseSkipFolder(const char *name);
int LooseSkipFile(const char *name, int extraKinds);

// The group a path names: its file-name part without the extension ("x\\voice2.arc"
// gives "voice2").
void GroupNameFromPath(const char *path, char *out, size_t size);

// out (size bytes) := a + b + c; 0 (out empty) when the whole path does not fit, so a
// cut path never opens some other file.
int JoinPath(char *out, size_t size, const char *a, const char *b, const char *c = "");
// 1 when the last character of path is a backslash (a trail byte 5C is not one).
int EndsWithBackslash(const char *path);

// 1 when part occurs in text starting at a character boundary.
int SjisContainsText(const char *text, const char *part);
