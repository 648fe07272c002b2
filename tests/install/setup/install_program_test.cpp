// install.exe itself, started as a program from a disc folder with its real dialogs
// and boxes worked from this process: the start-up exits (missing settings file, both
// single-instance guards), the drive-root refusal, and a whole run as Windows XP (the
// test bed's setting for install.exe) with its pre-built glyph caches and per-user links.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "graphics/glyph_cache_build.h"
#include "graphics/glyph_device.h"
#include "install/install_resource_ids.h"
#include "setup_media.h"
#include "tests/support/child_process.h"
#include "tests/support/dialog_driver.h"

namespace {

// One window of a run and what the user does there.
struct Step {
  const char *caption;  // the dialog awaited; "" for a message box
  int press;            // the button pressed
  std::string fill;     // typed into the folder edit first, when not empty
};

struct ProgramRun {
  unsigned long code = 0;
  // Per window: a box's text or a dialog's caption; "<none>" when an awaited one did
  // not come, "extra: <text>" for a box beyond the steps (closed with OK).
  std::vector<std::string> seen;
  bool shortcutChecked = false;  // the desktop-shortcut box as MAKESHORTCUT opened
};

struct Script {
  ChildProcess *child;
  const std::vector<Step> *steps;
  ProgramRun *run;
};

DWORD WINAPI DriveProgram(void *arg) {
  Script *s = static_cast<Script *>(arg);
  std::vector<std::string> &seen = s->run->seen;
  for (const Step &step : *s->steps) {
    HWND w = WaitForDialog(step.caption, 30000, s->child->id);
    if (!w) {
      seen.push_back("<none>");
      return 0;
    }
    Sleep(50);
    seen.push_back(*step.caption ? step.caption : BoxText(w));
    if (GetDlgItem(w, IDC_SHORTCUT_CHECK)) s->run->shortcutChecked = IsChecked(w, IDC_SHORTCUT_CHECK);
    if (!step.fill.empty()) FillEdit(w, IDC_INSTALL_FOLDER, step.fill.c_str());
    PressButton(w, step.press);
    WaitForClose(w, 10000);
  }
  for (int waited = 0; waited < 60000 && WaitForSingleObject(s->child->process, 0) == WAIT_TIMEOUT; waited += 200) {
    if (HWND w = WaitForDialog("", 200, s->child->id)) {
      Sleep(50);
      seen.push_back("extra: " + BoxText(w));
      PressButton(w, IDOK);
      WaitForClose(w, 10000);
    }
  }
  return 0;
}

ProgramRun RunInstaller(const std::string &disc, const std::vector<Step> &steps) {
  ProgramRun run;
  ChildProcess child = StartChild(PutInstaller(disc).c_str(), "", disc);
  if (!child.process) {
    run.code = 0xDEADBEEFul;
    return run;
  }
  Script script = {&child, &steps, &run};
  HANDLE t = CreateThread(nullptr, 0, DriveProgram, &script, 0, nullptr);
  WaitForSingleObject(t, INFINITE);
  CloseHandle(t);
  run.code = WaitChild(child).code;
  return run;
}

std::string Base() {
  std::string base = WinCwd() + "\\" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  RemoveTree(base);  // nothing left from an earlier run of the suite
  CreateDirectoryA(base.c_str(), nullptr);
  return base;
}

TEST(InstallProgram, MissingSettingsFileShowsItsBoxAndEndsWithMinusOne) {
  const std::string disc = Base() + "\\nosettings";
  ProgramRun r = RunInstaller(disc, {{"", IDOK}});
  EXPECT_EQ(r.code, 0xFFFFFFFFul);
  const std::vector<std::string> seen = {
      "起動に必要なファイルが不足しています。\nインストールの異常終了、起動するフォルダ異常、等を確認してください。"};
  EXPECT_EQ(r.seen, seen);
}

TEST(InstallProgram, RunningGameOrUninstallerEndsSilently) {
  const std::string disc = Base() + "\\guarded";
  ForgetGame("Guard", "GuardGame");
  PutFile(disc + "\\dorvak.env", "TITLEBAR GuardGame\nREG_GLOBAL DVTEST\nREG_LOCAL Guard\n");
  for (const char *name : {"GuardGame", "GuardGame アンインストール"}) {
    HANDLE m = CreateMutexA(nullptr, TRUE, name);
    ProgramRun r = RunInstaller(disc, {});
    CloseHandle(m);
    EXPECT_EQ(r.code, 0ul) << name;
    EXPECT_TRUE(r.seen.empty()) << r.seen[0];
  }
  // Nothing was started: the machine-wide key was never probed or written.
  EXPECT_EQ(MachineValue("Software\\DVTEST\\Guard", "IsInst"), "");
}

// A typed drive root is refused with a Retry/Cancel box: Retry ends the install with
// its message, Cancel ends the program at once with -1.
TEST(InstallProgram, DriveRootIsRefused) {
  const std::string disc = Base() + "\\disc";
  ForgetGame("Root", "RootGame");
  PutFile(disc + "\\dorvak.env", "TITLEBAR RootGame\nREG_GLOBAL DVTEST\nREG_LOCAL Root\n");
  PutFile(disc + "\\readme.txt", "read me");
  ProgramRun retry = RunInstaller(disc, {{"インストール先の選択", IDOK, "C:\\"}, {"", IDRETRY}, {"", IDOK}});
  EXPECT_EQ(retry.code, 0ul);
  const std::vector<std::string> retrySeen = {"インストール先の選択", "ルートにはインストールできません",
                                              "インストールを中止しました"};
  EXPECT_EQ(retry.seen, retrySeen);
  ProgramRun cancel = RunInstaller(disc, {{"インストール先の選択", IDOK, "c:/"}, {"", IDCANCEL}});
  EXPECT_EQ(cancel.code, 0xFFFFFFFFul);
  const std::vector<std::string> cancelSeen = {"インストール先の選択", "ルートにはインストールできません"};
  EXPECT_EQ(cancel.seen, cancelSeen);
  EXPECT_EQ(MachineValue("Software\\DVTEST\\Root", "IsInst"), "");
  EXPECT_EQ(MachineValue("Software\\DVTEST\\Root", "InstTo"), "");
}

// The fonts' cache writer's own file for the installer's font choice: four times the
// configured size without the engine's extra width for odd heights, fixed pitch (or
// variable when proportional), Shift_JIS, default quality, serif faces thickened.
std::string ReferenceCache(const char *face, int height, int width, int proportional, const std::string &path) {
  const GlyphBuildOptions options = {0, proportional ? GLYPH_PITCH_VARIABLE : GLYPH_PITCH_FIXED,
                                     GLYPH_CHARSET_SHIFTJIS, GLYPH_QUALITY_DEFAULT, 1};
  if (BuildGlyphCacheFile(face, height, width, options, path.c_str()) != 0) return "<not built>";
  return ReadFileBytes(path);
}

int32_t At(const std::string &bytes, size_t offset) {
  int32_t v = 0;
  if (offset + 4 <= bytes.size()) memcpy(&v, bytes.data() + offset, 4);
  return v;
}

// Before Vista the last medium pre-builds both glyph caches into "savedata" (an
// existing file is built again), and the links go to the current user's start menu
// and desktop.
TEST(InstallProgram, BeforeVistaCachesArePrebuiltAndLinksAreTheUsers) {
  const std::string base = Base(), disc = base + "\\disc", target = base + "\\Game Folder";
  ForgetGame("Xp", "XpGame", "XpGroup");
  PutFile(disc + "\\dorvak.env",
          "TITLEBAR XpGame\nREG_GLOBAL DVTEST\nREG_LOCAL Xp\nINST_GROUP XpGroup\nINSTREADMEFL readme.txt\n"
          "FC_NAME ＭＳ|ゴシック\nFC_WIDTH 8\nFC_HEIGHT 15\n"
          "FC_NAME2 ＭＳ|明朝\nFC_WIDTH2 12\nFC_HEIGHT2 24\nFC_PROPORTIONAL2 1\n");
  PutFile(disc + "\\readme.txt", "read me");
  PutFile(disc + "\\data.arc", std::string(700 * 1024, 'd'));
  PutFile(disc + "\\bin\\UnInst.exe", "uninstaller");
  PutFile(disc + "\\bin\\dorvak.exe", "engine");
  const std::string gothic = target + "\\savedata\\fc_ＭＳ ゴシック_032x060.fcd";
  const std::string mincho = target + "\\savedata\\fc_ＭＳ 明朝_048x096.fcd";
  PutFile(mincho, "stale");

  ProgramRun r = RunInstaller(disc, {{"インストール先の選択", IDOK, target},
                                     {"", IDYES},
                                     {"ショートカット", IDOK},
                                     {"", IDOK}});
  EXPECT_EQ(r.code, 0ul);
  const std::vector<std::string> seen = {"インストール先の選択", "[" + target + "]にインストールします", "ショートカット",
                                         "インストールを終了しました。"};
  EXPECT_EQ(r.seen, seen);
  EXPECT_TRUE(r.shortcutChecked);

  for (const char *f : {"readme.txt", "data.arc"}) {
    EXPECT_EQ(ReadFileBytes(target + "\\" + f), ReadFileBytes(disc + "\\" + f)) << f;
    EXPECT_TRUE(SameWriteTime(target + "\\" + f, disc + "\\" + f)) << f;
  }
  EXPECT_EQ(ReadFileBytes(target + "\\dorvak.exe"), "engine");
  EXPECT_EQ(MachineValue("Software\\DVTEST\\Xp", "IsInst"), "1");
  EXPECT_EQ(MachineValue("Software\\DVTEST\\Xp", "InstTo"), target);
  EXPECT_EQ(MachineValue("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\DorvakAppXpGame", "UninstallString"),
            "\"" + target + "\\UnInst.exe\"");
  EXPECT_TRUE(EveryoneHasFullAccess(target + "\\savedata"));

  struct Cache {
    std::string path;
    const char *face;
    int height, width, proportional;
  };
  for (const Cache &c : {Cache{gothic, "ＭＳ ゴシック", 15, 8, 0}, Cache{mincho, "ＭＳ 明朝", 24, 12, 1}}) {
    const std::string file = ReadFileBytes(c.path);
    ASSERT_GT(file.size(), size_t(GLYPH_HEADER_BYTES)) << c.path;
    EXPECT_EQ(std::string(file.c_str()), c.face);
    EXPECT_EQ(At(file, 260), c.width * 4);
    EXPECT_EQ(At(file, 264), c.height * 4);
    EXPECT_EQ(size_t(At(file, 327952)), file.size() - GLYPH_HEADER_BYTES);  // used bytes
    EXPECT_EQ(At(file, 327956), 0);                                       // no pointer stored
    // Every character of the builder's list is in the cache.
    int listed = 0;
    for (const char *p = GlyphBuilderCharacters(); p[0]; p += 2) {
      const uint32_t code = uint8_t(p[0]) | uint32_t(uint8_t(p[1])) << 8;
      listed += file[268 + code] != 0 && At(file, 65804 + 4 * code) >= GLYPH_DATA_RESERVED;
    }
    EXPECT_EQ(listed, GLYPH_BUILDER_CHARS);
    EXPECT_TRUE(file == ReferenceCache(c.face, c.height, c.width, c.proportional, base + "\\reference.fcd"))
        << c.path;
  }

  // Before Vista: the current user's start menu and desktop, not all users'.
  CoInitialize(nullptr);  // links are read through the shell's link object
  const std::string menu = ShellFolder(CSIDL_PROGRAMS) + "\\XpGroup\\XpGame";
  EXPECT_EQ(LinkTarget(menu + "\\XpGame.LNK"), target + "\\dorvak.exe");
  EXPECT_EQ(LinkTarget(menu + "\\XpGame お読みください.LNK"), target + "\\readme.txt");
  EXPECT_EQ(LinkTarget(menu + "\\XpGame アンインストール.LNK"), target + "\\UnInst.exe");
  EXPECT_EQ(LinkTarget(ShellFolder(CSIDL_DESKTOPDIRECTORY) + "\\XpGame.LNK"), target + "\\dorvak.exe");
  EXPECT_EQ(ReadFileBytes(ShellFolder(CSIDL_COMMON_PROGRAMS) + "\\XpGroup\\XpGame\\XpGame.LNK"), "<missing>");
  EXPECT_EQ(ReadFileBytes(ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + "\\XpGame.LNK"), "<missing>");
}

}  // namespace
