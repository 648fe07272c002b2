// Files and folders through the MinGW CRT and Win32 (ANSI calls: code page 932).
#include "core/platform/file_io.h"

#include <string.h>
#include <windows.h>

// Does the file work through the CRT and Win32, handing paths on unchanged. The seek, tell and
// length calls share the stream FileOpen returns and use the 64-bit variants, while the file time
// calls open a handle of their own and close it before they return. Callers learn that something
// failed, but not the Win32 error code.
FILE *FileOpen(const char *path, const char *mode) { return fopen(path, mode); }

int FileSeek(FILE *file, int64_t position) {
  return position >= 0 && fseeko64(file, position, SEEK_SET) == 0 ? 0 : -1;
}

int64_t FileTell(FILE *file) { return ftello64(file); }

int64_t FileLength(FILE *file) {
  int64_t here = FileTell(file);
  if (here < 0 || fseeko64(file, 0, SEEK_END) != 0) return -1;
  int64_t end = FileTell(file);
  return FileSeek(file, here) == 0 ? end : -1;
}

int FileRemove(const char *path) { return DeleteFileA(path) ? 0 : -1; }

int FileReplace(const char *from, const char *to) {
  // Without the replace flag the move fails when the target exists; write-through makes the call
  // wait until the move has reached the disk.
  return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? 0 : -1;
}

int MakeFolderAt(const char *path) { return CreateDirectoryA(path, nullptr) ? 0 : -1; }

int IsFolder(const char *path) {
  DWORD a = GetFileAttributesA(path);
  // The failure value has every bit set, so without the first test a missing path would pass for a
  // folder.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

int FullPathOf(const char *path, char *out, size_t size) {
  DWORD n = GetFullPathNameA(path, static_cast<DWORD>(size), out, nullptr);
  // When the path fits, n is its length without the zero; otherwise it is the size needed with it.
  // For a size of 10, a path of 9 characters gives 9 and passes, one of 10 gives 11 and fails.
  return n == 0 || n >= size ? -1 : 0;
}

int FileWriteTime(const char *path, uint64_t *time) {
  // Read and write sharing: a file another program has open still gives its time.
  HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return -1;
  FILETIME written;
  BOOL ok = GetFileTime(h, nullptr, nullptr, &written);
  CloseHandle(h);
  if (!ok) return -1;
  *time = (uint64_t(written.dwHighDateTime) << 32) | written.dwLowDateTime;
  return 0;
}

int FileSetWriteTime(const char *path, uint64_t time) {
  // The right to write attributes is enough to set the time; the file's content is not opened for
  // writing.
  HANDLE h = CreateFileA(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return -1;
  // The low half comes first in a FILETIME: 0x100000002 splits into 2 and 1.
  FILETIME written = {DWORD(time), DWORD(time >> 32)};
  BOOL ok = SetFileTime(h, nullptr, nullptr, &written);
  // CloseHandle stands first so that the handle is closed even when setting the time failed.
  return CloseHandle(h) && ok ? 0 : -1;
}

int FileTimeToLocal(uint64_t time, LocalTimeParts *out) {
  FILETIME utc = {DWORD(time), DWORD(time >> 32)}, local;
  SYSTEMTIME st;
  if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &st)) return -1;
  *out = {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
  return 0;
}

int ListFolder(const char *folder, FolderVisitor visit, void *context) {
  char pattern[MAX_PATH];
  size_t n = strlen(folder);
  // The 5 bytes are the four characters of the pattern and the zero, so a folder path may have at
  // most 255 characters.
  if (n + 5 > sizeof pattern) return -1;
  memcpy(pattern, folder, n);
  // "*.*" matches every name, also one without a dot.
  memcpy(pattern + n, "\\*.*", 5);
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA(pattern, &found);
  if (h == INVALID_HANDLE_VALUE) return -1;
  // FindFirstFileA has already delivered an entry, so the visit comes before the next one is
  // fetched.
  do {
    DWORD a = found.dwFileAttributes;
    FolderEntry e;
    memcpy(e.name, found.cFileName, sizeof e.name);
    e.name[sizeof e.name - 1] = 0;
    e.folder = (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
    e.hidden = (a & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
    e.link = (a & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (visit(e, context)) break;
  } while (FindNextFileA(h, &found));
  FindClose(h);
  return 0;
}
