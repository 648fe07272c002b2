// The user-data folder and the paths under it (debug log, saves, system file, read
// marks, glyph caches), and the level-by-level folder creation of the start-up. Every
// folder test goes through the file door, so the process-wide current folder never
// changes (the stream thread opens relative paths meanwhile).
#pragma once
#include <stddef.h>

enum { USER_FOLDER_BYTES = 512, USER_PATH_BYTES = 260, DIRECTORY_LEVELS_MAX = 999 };

// A path by value: each caller holds its own text. Empty when it was refused.
struct UserPath {
  char text[USER_PATH_BYTES];
};

void SetUserDataFolder(const char *folder);  // at most 511 bytes are kept; "" for none
const char *UserDataFolder();                // "" while paths stay relative
// UserDataFolder() + "\" + name (no second backslash after a folder that ends in one),
// or name itself while the folder is empty; an empty path when the result would be
// longer than 259 bytes, so no caller writes under a cut name.
UserPath MakeUserPath(const char *name);
// The same into out (size bytes); 0, or -1 with out empty when it was refused.
int MakeUserPathInto(const char *name, char *out, size_t size);

// Creates path level by level (a drive, share or root prefix is taken as it stands; a
// trailing backslash is dropped unless it follows a drive colon). 0 when every level
// exists afterwards, 1 when a level could be neither found nor made (or the path does
// not fit in 259 bytes). The start-up's fast-read folder and documents folder.
int MakeDirectoryPath(const char *path);
int CreateDirectoryPath(const char *path);
