// The installer's bounded path routines: every folder and file path built from the
// settings, the user's typed folder or found file names goes through these, so no path
// outgrows its 260 bytes and a trailing byte of a double-byte character is never taken
// for a backslash.
#pragma once
#include <stddef.h>

enum { INSTALL_PATH_BYTES = 260 };

// How a typed install folder was judged.
enum InstallPathResult {
  INSTALL_PATH_OK = 0,
  INSTALL_PATH_NETWORK = 1,  // two backslashes in a row: a network path
  INSTALL_PATH_ROOT = 2,     // a drive root
  INSTALL_PATH_TOO_LONG = 3, // the normalised folder does not fit in 260 bytes
};

// Normalises a typed install folder into out (INSTALL_PATH_BYTES): "/" becomes "\",
// one trailing backslash goes, with makeFolder set a missing instTo is appended, a path
// without a drive gets windowsDrive's letter, a colon gets its backslash.
InstallPathResult NormaliseInstallPath(const char *typed, char windowsDrive, int makeFolder, const char *instTo,
                                       char *out);

// 1 when byte index i of text is the second byte of a double-byte character.
int IsTrailByteAt(const char *text, size_t i);
// Removes one trailing backslash unless it is the second byte of a double-byte character.
void StripTrailingBackslash(char *path);
// Appends a backslash unless the path ends with one; 0, or -1 when it would not fit.
int AddTrailingBackslash(char *path, size_t size);
// out := a "\" b (no doubled backslash); 0, or -1 (out emptied) when it does not fit in size.
int JoinPath(char *out, size_t size, const char *a, const char *b);
// Bounded formatting into out: 0, or -1 (out emptied) when the text was cut.
int FormatPath(char *out, size_t size, const char *format, ...) __attribute__((format(printf, 3, 4)));
// The path cut before its n-th backslash (n from 1), or the whole path when it has
// fewer; out holds INSTALL_PATH_BYTES. 1 when the whole path was given.
int GetPathPrefix(const char *path, char *out, int n);
// out := path up to its last backslash (without it); 0, or -1 when it has none.
int GetParentFolder(const char *path, char *out, size_t size);
// 1 when a name holds "\", "/" or ":" outside double-byte characters (it would leave its folder).
int HasPathSeparator(const char *name);
