// The movie extensions backed up, patched and restored against the test bed's real
// registry, and the start notice sent to launcher windows of the test's own.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "core/config/config.h"
#include "core/config/config_keys.h"
#include "core/config/registry.h"
#include "shell/launcher_notice.h"
#include "shell/movie_registry.h"

namespace {

const char kGlobal[] = "DORVAK_STARTUP_TEST", kLocal[] = "MOVIE";

std::string Machine(const char *name) {
  char text[REG_VALUE_MAX];
  return RegReadString(HKEY_LOCAL_MACHINE, kMciExtensionsKey, name, "<none>", text, sizeof text) == 0 ? text
                                                                                                      : "<none>";
}

std::string Backup(const char *name) {
  char text[REG_VALUE_MAX];
  RegReadUserString(kGlobal, kLocal, name, "<none>", text, sizeof text);
  return text;
}

void SetMachine(const char *name, const std::string &value) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kMciExtensionsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  if (value == "<none>") RegDeleteValueA(key, name);
  else RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(value.c_str()), DWORD(value.size() + 1));
  RegCloseKey(key);
}

class MovieRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    FreeConfig();
    const char text[] = "REG_GLOBAL DORVAK_STARTUP_TEST\nREG_LOCAL MOVIE\n[EOF]\n";
    ParseConfigText(text, sizeof text - 1);
    ResetConfigKeyCache();
    RegDeleteUserKey(kGlobal, kLocal);
    savedMpg = Machine("mpg");
    savedMpeg = Machine("mpeg");
  }
  void TearDown() override {
    SetMachine("mpg", savedMpg);
    SetMachine("mpeg", savedMpeg);
    RegDeleteUserKey(kGlobal, kLocal);
    FreeConfig();
    ResetConfigKeyCache();
  }
  std::string savedMpg, savedMpeg;
};

TEST_F(MovieRegistry, PatchedForTheRunAndPutBack) {
  SetMachine("mpg", "OldMpgPlayer");
  SetMachine("mpeg", "<none>");
  EXPECT_EQ(PatchMciExtensions(), 0);
  EXPECT_EQ(Machine("mpg"), "MPEGVideo");
  EXPECT_EQ(Machine("mpeg"), "MPEGVideo");
  EXPECT_EQ(Backup("mpg"), "OldMpgPlayer");
  EXPECT_EQ(Backup("mpeg"), "<none>");  // nothing was there to keep

  EXPECT_EQ(RestoreMciExtensions(), 0);
  EXPECT_EQ(Machine("mpg"), "OldMpgPlayer");
  EXPECT_EQ(Machine("mpeg"), "MPEGVideo");  // without a backup the value stays
  EXPECT_EQ(Backup("mpg"), "");
  EXPECT_EQ(RestoreMciExtensions(), 0);  // a second restore finds nothing to do
  EXPECT_EQ(Machine("mpg"), "OldMpgPlayer");
}

TEST_F(MovieRegistry, HeldBackupIsNeverReplacedByThePatchedValue) {
  // A run that did not end in order left the machine-wide value patched and its
  // backup waiting; the next start's patch must keep the player's value.
  SetMachine("mpg", "OldMpgPlayer");
  SetMachine("mpeg", "OldMpegPlayer");
  ASSERT_EQ(PatchMciExtensions(), 0);
  ASSERT_EQ(PatchMciExtensions(), 0);
  EXPECT_EQ(Backup("mpg"), "OldMpgPlayer");
  EXPECT_EQ(Backup("mpeg"), "OldMpegPlayer");
  EXPECT_EQ(RestoreMciExtensions(), 0);
  EXPECT_EQ(Machine("mpg"), "OldMpgPlayer");
  EXPECT_EQ(Machine("mpeg"), "OldMpegPlayer");
}

// A launcher of the test's own: counts the start notices it gets.
int g_notices;

LRESULT CALLBACK LauncherProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == LAUNCHER_NOTICE_MESSAGE) {
    ++g_notices;
    return 1;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeLauncher(const char *title) {
  static ATOM atom;
  if (!atom) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = LauncherProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "DORVAK_TEST_LAUNCHER";
    atom = RegisterClassA(&wc);
  }
  return CreateWindowExA(0, "DORVAK_TEST_LAUNCHER", title, WS_OVERLAPPED, 0, 0, 100, 50, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

// A launcher window on a thread that stops answering messages until it is released.
HANDLE g_ready, g_release;

DWORD WINAPI HungLauncher(void *) {
  MakeLauncher("Hung Game スタートアップ");
  SetEvent(g_ready);
  WaitForSingleObject(g_release, 10000);
  return 0;
}

TEST(LauncherNotice, SentToEveryMatchingTitle) {
  char title[2048];
  LauncherTitle("Demo Game", title);
  EXPECT_STREQ(title, "Demo Game スタートアップ");
  HWND exact = MakeLauncher("Demo Game スタートアップ");
  HWND folded = MakeLauncher("DEMO game スタートアップ");
  HWND other = MakeLauncher("Demo Game");
  ASSERT_TRUE(exact && folded && other);
  g_notices = 0;
  EXPECT_EQ(NotifyLaunchers("Demo Game"), 2);
  EXPECT_EQ(g_notices, 2);
  EXPECT_EQ(NotifyLaunchers("Another"), 0);
  DestroyWindow(exact);
  DestroyWindow(folded);
  DestroyWindow(other);
}

TEST(LauncherNotice, HungLauncherDoesNotStopTheStart) {
  g_ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  g_release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = CreateThread(nullptr, 0, HungLauncher, nullptr, 0, nullptr);
  ASSERT_EQ(WaitForSingleObject(g_ready, 5000), WAIT_OBJECT_0);
  const DWORD start = GetTickCount();
  EXPECT_EQ(NotifyLaunchers("Hung Game"), 0);
  // One timeout for each of the thread's top-level windows (its own and the input
  // method's), not the ten seconds the thread would keep everyone waiting.
  EXPECT_LT(GetTickCount() - start, 5000u);
  SetEvent(g_release);
  WaitForSingleObject(thread, 10000);
  CloseHandle(thread);
  CloseHandle(g_ready);
  CloseHandle(g_release);
}

}  // namespace
