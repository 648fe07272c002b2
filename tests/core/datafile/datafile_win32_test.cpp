// The data file system on real Windows file semantics: a loose file that another
// handle holds open for writing still gives its last-write time.
#include <gtest/gtest.h>
#include <windows.h>

#include "core/datafs/datafile.h"

namespace {

uint64_t FindTimeOf(const char *path) {
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(path, &fd);
  if (h == INVALID_HANDLE_VALUE) return 0;
  FindClose(h);
  return (uint64_t(fd.ftLastWriteTime.dwHighDateTime) << 32) | fd.ftLastWriteTime.dwLowDateTime;
}

TEST(DataFsOnWindows, LooseTimeOfAFileOpenForWriting) {
  SetDataFolder("order");
  uint64_t t = FindTimeOf("order\\o_plain.png");
  ASSERT_NE(t, 0u);
  EXPECT_EQ(GetLooseFileTime("o_plain.png"), t);
  HANDLE w = CreateFileA("order\\o_plain.png", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(w, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLooseFileTime("o_plain.png"), t);
  CloseHandle(w);
  SetDataFolder("");
}

}  // namespace
