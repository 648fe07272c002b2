// install.exe itself: the missing settings file (its box, exit -1) and the two
// single-instance guards (silent exit 0), started as a program from a disc folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "setup_media.h"
#include "tests/support/child_process.h"
#include "tests/support/dialog_driver.h"

namespace {

// install.exe copied onto a disc, so that it runs from the disc's folder.
std::string PutInstaller(const std::string &disc) {
  std::string host = INSTALL_EXE, win = "Z:";
  for (char c : host) win += c == '/' ? '\\' : c;
  CreateDirectoryA(disc.c_str(), nullptr);
  CopyFileA(win.c_str(), (disc + "\\install.exe").c_str(), FALSE);
  return disc + "\\install.exe";
}

struct BoxSeen {
  std::string text;
};

DWORD WINAPI CloseBox(void *arg) {
  if (HWND box = WaitForDialog("", 20000)) {
    Sleep(100);
    static_cast<BoxSeen *>(arg)->text = BoxText(box);
    PressButton(box, IDOK);
  }
  return 0;
}

TEST(InstallStart, MissingSettingsFileShowsItsBoxAndEndsWithMinusOne) {
  const std::string disc = WinCwd() + "\\nosettings";
  const std::string exe = PutInstaller(disc);
  BoxSeen seen;
  HANDLE t = CreateThread(nullptr, 0, CloseBox, &seen, 0, nullptr);
  ChildResult r = RunChild(exe.c_str(), "", disc);
  WaitForSingleObject(t, 20000);
  CloseHandle(t);
  EXPECT_EQ(r.code, 0xFFFFFFFFul);
  EXPECT_EQ(seen.text,
            "起動に必要なファイルが不足しています。\nインストールの異常終了、起動するフォルダ異常、等を確認してください。");
}

TEST(InstallStart, RunningGameOrUninstallerEndsSilently) {
  const std::string disc = WinCwd() + "\\guarded";
  const std::string exe = PutInstaller(disc);
  PutFile(disc + "\\dorvak.env", "TITLEBAR GuardGame\nREG_GLOBAL DVTEST\nREG_LOCAL Guard\n");
  for (const char *name : {"GuardGame", "GuardGame アンインストール"}) {
    HANDLE m = CreateMutexA(nullptr, TRUE, name);
    ChildResult r = RunChild(exe.c_str(), "", disc);
    CloseHandle(m);
    EXPECT_EQ(r.code, 0ul) << name;
  }
  // Nothing was started: the machine-wide key was never probed or written.
  EXPECT_EQ(MachineValue("Software\\DVTEST\\Guard", "IsInst"), "");
}

}  // namespace
