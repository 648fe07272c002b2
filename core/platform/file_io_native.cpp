// Files and folders on the native build: Shift_JIS paths become the host's UTF-8 names
// with slashes (what Wine does with the ANSI calls of code page 932), listed names come
// back as Shift_JIS, dot-files count as hidden and symbolic links as reparse points.
#include "core/platform/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "core/platform/code_page.h"

// Names are compared without regard to ASCII case, as on Windows: a path that does not
// exist as written takes, folder by folder, the first entry that matches that way.
static std::string MatchCase(const std::string &path) {
  struct stat st;
  // lstat does not follow links, so a symbolic link whose target is gone still counts as existing.
  if (path.empty() || lstat(path.c_str(), &st) == 0) return path;
  std::string out;
  size_t start = 0;
  // An absolute path starts from the root, so its first part is looked up in "/" and not in the
  // current folder.
  if (path[0] == '/') out = "/", start = 1;
  // The bound includes size() so that a path ending in a slash gets a last, empty part, which is
  // added without a lookup.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    std::string here = out + part;
    // For "Save/a.dat" with only "save" on disk, the current folder is listed, "save" is taken,
    // and "a.dat" is then looked up inside it. A part without a match stays as written, so a new
    // file can be created under the name asked for.
    if (!part.empty() && lstat(here.c_str(), &st) != 0) {
      DIR *d = opendir(out.empty() ? "." : out.c_str());
      while (d) {
        struct dirent *e = readdir(d);
        if (!e) break;
        if (strcasecmp(e->d_name, part.c_str()) == 0) {
          here = out + e->d_name;
          break;
        }
      }
      if (d) closedir(d);
    }
    out = here;
    if (end < path.size()) out += "/";
    start = end + 1;
  }
  return out;
}

static std::string HostPath(const char *path) {
  // Converted before the slashes are replaced: the second byte of a Shift_JIS character can be
  // 0x5C, the backslash, and replacing it there would break the character. In UTF-8 that byte is
  // only ever a backslash.
  std::string p = CodePageToUtf8(path);
  for (char &c : p)
    if (c == '\\') c = '/';
  return MatchCase(p);
}

FILE *FileOpen(const char *path, const char *mode) { return fopen(HostPath(path).c_str(), mode); }

int FileSeek(FILE *file, int64_t position) {
  return position >= 0 && fseeko(file, static_cast<off_t>(position), SEEK_SET) == 0 ? 0 : -1;
}

int64_t FileTell(FILE *file) { return static_cast<int64_t>(ftello(file)); }

int64_t FileLength(FILE *file) {
  int64_t here = FileTell(file);
  if (here < 0 || fseeko(file, 0, SEEK_END) != 0) return -1;
  int64_t end = FileTell(file);
  // A length is given only if the old position could be restored, since callers go on reading from
  // there.
  return FileSeek(file, here) == 0 ? end : -1;
}

int FileRemove(const char *path) { return remove(HostPath(path).c_str()) == 0 ? 0 : -1; }

int FileReplace(const char *from, const char *to) {
  // The target is matched without regard to case too, so an existing file whose name differs only
  // in case is replaced and does not get a twin beside it.
  return rename(HostPath(from).c_str(), HostPath(to).c_str()) == 0 ? 0 : -1;
}

int MakeFolderAt(const char *path) { return mkdir(HostPath(path).c_str(), 0777) == 0 ? 0 : -1; }

int IsFolder(const char *path) {
  struct stat st;
  return stat(HostPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int FullPathOf(const char *path, char *out, size_t size) {
  std::string full;
  // A relative path is put behind the current folder, converted to Shift_JIS like the rest.
  // Nothing else is resolved: "." and ".." parts stay in the result.
  if (path[0] != '/' && path[0] != '\\') {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return -1;
    full = Utf8ToCodePage(cwd) + "/";
  }
  full += path;
  if (full.size() + 1 > size) return -1;
  memcpy(out, full.c_str(), full.size() + 1);
  return 0;
}

// The 134774 days from 1601 to 1970, at 86400 seconds each; the distance between FILETIME and host
// time.
static const uint64_t kSecondsFrom1601 = 11644473600ull;

int FileWriteTime(const char *path, uint64_t *time) {
  struct stat st;
  // Only regular files have a time here; a folder gives -1.
  if (stat(HostPath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  *time = (static_cast<uint64_t>(st.st_mtim.tv_sec) + kSecondsFrom1601) * 10000000ull +
          static_cast<uint64_t>(st.st_mtim.tv_nsec) / 100;
  return 0;
}

int FileSetWriteTime(const char *path, uint64_t time) {
  if (time < kSecondsFrom1601 * 10000000ull) return -1;  // before 1970: not a host time
  const std::string host = HostPath(path);
  struct stat st;
  if (stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  const uint64_t since1970 = time - kSecondsFrom1601 * 10000000ull;
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;  // the access time stays
  times[1].tv_sec = static_cast<time_t>(since1970 / 10000000ull);
  // The rest below a second, in 100 ns units, becomes nanoseconds: 5 units give 500. The largest
  // rest, 9999999, gives 999999900, still under a second.
  times[1].tv_nsec = static_cast<long>(since1970 % 10000000ull * 100);
  return utimensat(AT_FDCWD, host.c_str(), times, 0) == 0 ? 0 : -1;
}

int FileTimeToLocal(uint64_t time, LocalTimeParts *out) {
  // An earlier time would wrap around in the unsigned subtraction below.
  if (time < kSecondsFrom1601 * 10000000ull) return -1;
  const time_t seconds = static_cast<time_t>(time / 10000000ull - kSecondsFrom1601);
  // Holds years counted from 1900 and months from 0, so 124 and 0 come out as 2024 and 1.
  struct tm local;
  if (!localtime_r(&seconds, &local)) return -1;
  *out = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
  return 0;
}

int ListFolder(const char *folder, FolderVisitor visit, void *context) {
  std::string host = HostPath(folder);
  DIR *d = opendir(host.c_str());
  if (!d) return -1;
  while (struct dirent *found = readdir(d)) {
    std::string full = host + "/" + found->d_name;
    struct stat st, lst;
    // An entry removed since it was listed is passed over.
    if (lstat(full.c_str(), &lst) != 0) continue;
    FolderEntry e;
    std::string name = Utf8ToCodePage(found->d_name);
    if (name.size() >= sizeof e.name) continue;  // no Windows program could open it
    memcpy(e.name, name.c_str(), name.size() + 1);
    e.link = S_ISLNK(lst.st_mode);
    // stat follows links where lstat does not: a link to a folder is both link and folder, and a
    // link with no target is not a folder.
    e.folder = stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    // This also marks "." and ".." as hidden.
    e.hidden = found->d_name[0] == '.';
    if (visit(e, context)) break;
  }
  closedir(d);
  return 0;
}
