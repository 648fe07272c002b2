// File helpers for tests, over the C runtime so they also build natively; whole files
// are read and written through the platform's file open, so paths mean what they mean
// to the programs (backslashes and Shift_JIS names natively too).
#include "tests/support/test_files.h"

#include <stdio.h>
#include <sys/stat.h>

#include "core/platform/file_io.h"
#ifdef _WIN32
#include <direct.h>
#define MKDIR(p) _mkdir(p)
#else
#define MKDIR(p) mkdir(p, 0755)
#endif

std::string ReadWholeFile(const std::string &path) {
  std::string out;
  FILE *f = FileOpen(path.c_str(), "rb");
  if (!f) return out;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  fclose(f);
  return out;
}

bool WriteWholeFile(const std::string &path, const std::string &bytes) {
  FILE *f = FileOpen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return fclose(f) == 0 && ok;
}

bool MakeFolder(const std::string &path) {
  std::string cur;
  for (size_t i = 0; i < path.size(); ++i) {
    char c = path[i];
    if ((c == '/' || c == '\\') && !cur.empty()) MKDIR(cur.c_str());
    cur += c;
  }
  MKDIR(cur.c_str());
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

bool FileExistsAt(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}
