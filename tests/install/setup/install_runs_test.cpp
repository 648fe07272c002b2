// Whole install runs in this process: the "SETUP" dialog filled and confirmed by the
// dialog driver, message boxes answered through the box seam, discs made as folder
// trees. Each run is checked by its files (bytes and times), machine-wide values,
// uninstall entry, folder rights, shortcuts and messages.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "core/config/config.h"
#include "core/config/config_keys.h"
#include "core/datafs/datafile.h"
#include "core/platform/box_seam.h"
#include "core/platform/program_variant.h"
#include "install/copy_engine.h"
#include "install/install_resource_ids.h"
#include "install/install_sequence.h"
#include "install/installer_main.h"
#include "install/installer_settings.h"
#include "setup_media.h"
#include "tests/support/box_script.h"
#include "tests/support/dialog_driver.h"

namespace {

// What the driver does with the dialogs of one run.
struct Driver {
  std::string folder;        // typed into the SETUP dialog ("" presses Cancel)
  std::string proposal;      // what the dialog proposed
  bool keepEdit = false;     // confirms the edit box as it stands instead
  std::vector<std::string> browseTo;     // picked in turn through the browse button ("" cancels it)
  std::vector<std::string> browsed;      // the tree's selection and then the edit box, for each
  std::string cancelOnFile;  // presses Cancel while this file is being copied
  int fileBarRange = -1;     // bar 1010's range while that file was copied
  int totalBarRange = -1;
  bool sawSetup = false;
};

DWORD WINAPI DriveDialogs(void *arg) {
  Driver *d = static_cast<Driver *>(arg);
  if (HWND setup = WaitForDialog("インストール先の選択", 10000)) {
    d->sawSetup = true;
    d->proposal = ControlText(setup, IDC_INSTALL_FOLDER);
    for (const std::string &pick : d->browseTo) {
      PressButton(setup, IDC_BROWSE);
      HWND browser = WaitForOwnedDialog(setup, 10000);
      if (!browser) {
        d->browsed.push_back("<no browser>");
        continue;
      }
      if (pick.empty()) {
        d->browsed.push_back("");
        PressButton(browser, IDCANCEL);
      } else {
        SelectBrowseFolder(browser, pick.c_str());
        d->browsed.push_back(SelectedTreeText(browser));
        PressButton(browser, IDOK);
      }
      WaitForClose(browser, 10000);
      d->browsed.push_back(ControlText(setup, IDC_INSTALL_FOLDER));
    }
    if (d->folder.empty() && !d->keepEdit) {
      PressButton(setup, IDCANCEL);
    } else {
      if (!d->keepEdit) FillEdit(setup, IDC_INSTALL_FOLDER, d->folder.c_str());
      PressButton(setup, IDOK);
    }
  }
  if (d->cancelOnFile.empty()) return 0;
  for (int i = 0; i < 2000; ++i) {
    HWND copy = FindWindowA("#32770", "ファイルのコピー中...");
    if (copy && ControlText(copy, IDC_FILE_TEXT) == d->cancelOnFile) {
      d->fileBarRange = ProgressRange(copy, IDC_FILE_BAR);
      d->totalBarRange = ProgressRange(copy, IDC_TOTAL_BAR);
      PressButton(copy, IDCANCEL);
      return 0;
    }
    Sleep(5);
  }
  return 0;
}

class InstallRuns : public ::testing::Test {
 protected:
  std::string base;

  void SetUp() override {
    SetProgramKind(PROGRAM_INSTALLER);
    SetLooseFilesAllowed(1);  // as install.exe's start-up does
    CoInitialize(nullptr);
    BoxScriptInstall(nullptr);
    SetFreeSpaceQuery(nullptr);
    SetMachineKeyProbe(nullptr);
    base = WinCwd() + "\\" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    RemoveTree(base);  // nothing left from an earlier run of the suite
    ForgetGame(::testing::UnitTest::GetInstance()->current_test_info()->name(), Title(), "DvGroup");
    CreateDirectoryA(base.c_str(), nullptr);
  }
  void TearDown() override {
    SetCurrentDirectoryA(base.substr(0, base.find_last_of('\\')).c_str());
    BoxScriptInstall(nullptr);
  }

  // The settings of this test's game: its own key and title, so runs do not meet
  // (the first occurrence of a key wins, so more can override them).
  std::string Settings(const std::string &more = "") {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    return more + "REG_GLOBAL DVTEST\nREG_LOCAL " + name + "\nTITLEBAR Game" + name + "\n";
  }
  std::string Key() {
    return std::string("Software\\DVTEST\\") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }
  std::string Title() { return std::string("Game") + ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

  // A finished installation of title into target, from Vista on: the machine-wide
  // values, the quoted uninstall entry (with an uninstaller on the disc), the save
  // folder opened to everyone, the links in all users' start menu
  // (programs [\ group] \ title) and desktop, and no pre-built glyph cache (the
  // engine builds it at its first start).
  void ExpectFinished(const std::string &key, const std::string &title, const std::string &target,
                      bool uninstaller, const std::string &group = "") {
    EXPECT_EQ(MachineValue(key.c_str(), "IsInst"), "1");
    EXPECT_EQ(MachineValue(key.c_str(), "InstTo"), target);
    EXPECT_EQ(MachineValue(key.c_str(), "MultiInstStat"), "0");
    const std::string entry = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\DorvakApp" + title;
    EXPECT_EQ(MachineValue(entry.c_str(), "UninstallString"), uninstaller ? "\"" + target + "\\UnInst.exe\"" : "");
    EXPECT_EQ(MachineValue(entry.c_str(), "DisplayName"), uninstaller ? title : "");
    EXPECT_TRUE(EveryoneHasFullAccess(target + "\\savedata"));
    const std::string menu =
        ShellFolder(CSIDL_COMMON_PROGRAMS) + (group.empty() ? "" : "\\" + group) + "\\" + title + "\\" + title;
    EXPECT_EQ(LinkTarget(menu + ".LNK"), target + "\\dorvak.exe");
    EXPECT_EQ(LinkDescription(menu + ".LNK"), "DORVAK_APP");
    EXPECT_EQ(LinkTarget(menu + " アンインストール.LNK"), uninstaller ? target + "\\UnInst.exe" : "");
    EXPECT_EQ(LinkTarget(ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + "\\" + title + ".LNK"), target + "\\dorvak.exe");
    EXPECT_EQ(CountFiles(target + "\\savedata\\*"), 0);
  }
  // An installation that did not finish: IsInst as given, no uninstall entry, no links.
  void ExpectUnfinished(const std::string &isInst) {
    EXPECT_EQ(MachineValue(Key().c_str(), "IsInst"), isInst);
    const std::string entry = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\DorvakApp" + Title();
    EXPECT_EQ(MachineValue(entry.c_str(), "DisplayName"), "");
    EXPECT_EQ(CountFiles(ShellFolder(CSIDL_COMMON_PROGRAMS) + "\\" + Title() + "\\*"), 0);
    EXPECT_EQ(CountFiles(ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + "\\" + Title() + ".LNK"), 0);
  }

  // One run of the installer from disc, as install.exe's sequence after start-up.
  int Run(const std::string &disc, Driver *driver, const char *answers = nullptr) {
    SetCurrentDirectoryA(disc.c_str());
    FreeConfig();
    ResetConfigKeyCache();
    ResetInstallerSettings();
    BoxScriptClear();
    BoxScriptSetAnswers(answers);
    if (LoadInstallerSettings() != 0) return -99;
    HANDLE t = driver ? CreateThread(nullptr, 0, DriveDialogs, driver, 0, nullptr) : nullptr;
    int r = RunInstall();
    if (t) {
      WaitForSingleObject(t, 20000);
      CloseHandle(t);
    }
    return r;
  }

  std::string Boxes() {
    std::string all;
    for (const BoxLogEntry &e : BoxScriptLog()) all += e.text + "|";
    return all;
  }
};

TEST_F(InstallRuns, FreshSingleDiscInstallCopiesRegistersOpensAndLinks) {
  const std::string disc = base + "\\disc";
  MakeDisc(disc, Settings("INSTREADMEFL readme.txt\nINST_GROUP DvGroup\nFC_NAME ＭＳ|ゴシック\nFC_WIDTH 8\nFC_HEIGHT 16\n"));
  PutFile(disc + "\\readme.txt", "read me");
  PutFile(disc + "\\data.arc", std::string(1536 * 1024, 'd'));
  PutFile(disc + "\\movie\\op.mpg", "movie bytes");
  PutFile(disc + "\\movie\\notes.doc", "not in any mask");
  PutFile(disc + "\\bin\\UnInst.exe", "uninstaller");
  PutFile(disc + "\\bin\\dorvak.exe", "engine");
  const std::string target = base + "\\Program Folder\\Game";
  Driver d;
  d.folder = target;
  ASSERT_EQ(Run(disc, &d), 0) << Boxes();
  EXPECT_TRUE(d.sawSetup);
  EXPECT_NE(d.proposal.find("DORVAK_APP"), std::string::npos) << d.proposal;

  for (const char *f : {"readme.txt", "data.arc", "movie\\op.mpg", "UnInst.exe", "dorvak.exe"}) {
    const std::string from = std::string(f) == "UnInst.exe" || std::string(f) == "dorvak.exe"
                                 ? disc + "\\bin\\" + f : disc + "\\" + f;
    EXPECT_EQ(ReadFileBytes(target + "\\" + f), ReadFileBytes(from)) << f;
    EXPECT_TRUE(SameWriteTime(target + "\\" + f, from)) << f;
  }
  EXPECT_EQ(ReadFileBytes(target + "\\movie\\notes.doc"), "<missing>");
  ExpectFinished(Key(), Title(), target, true, "DvGroup");
  for (const std::string &f : {base + "\\Program Folder", target, target + "\\movie"})
    EXPECT_TRUE(EveryoneHasFullAccess(f)) << f;
  EXPECT_FALSE(EveryoneHasFullAccess(disc));
  const std::string menu = ShellFolder(CSIDL_COMMON_PROGRAMS) + "\\DvGroup\\" + Title() + "\\" + Title();
  EXPECT_EQ(LinkTarget(menu + " お読みください.LNK"), target + "\\readme.txt");
  EXPECT_EQ(Boxes(), "[" + target + "]にインストールします|MAKESHORTCUT|インストールを終了しました。|");
}

TEST_F(InstallRuns, MultiDiscInstallsCarryTheirStateFromDiscToDisc) {
  for (int total : {2, 3}) {
    const std::string game = "M" + std::to_string(total), title = "Game" + game;
    ForgetGame(game, title);
    std::string discs[3];
    for (int k = 0; k < total; ++k) {
      discs[k] = base + "\\disc" + std::to_string(total) + std::to_string(k + 1);
      MakeDisc(discs[k], Settings("TOTAL_DISKS " + std::to_string(total) + "\nDISK_ID " + std::to_string(k + 1) +
                                  "\nREG_LOCAL " + game + "\nTITLEBAR " + title + "\n"));
      PutFile(discs[k] + "\\data" + std::to_string(k + 1) + ".arc", "part " + std::to_string(k + 1));
      PutFile(discs[k] + "\\bin\\AAssist.bin", "assist");
      PutFile(discs[k] + "\\bin\\UnInst.exe", "uninstaller");
      PutFile(discs[k] + "\\bin\\dorvak.exe", "engine");
    }
    const std::string key = "Software\\DVTEST\\" + game;
    const std::string target = base + "\\multi" + std::to_string(total);
    Driver d;
    d.folder = target;
    ASSERT_EQ(Run(discs[0], &d), 1) << Boxes();
    EXPECT_EQ(MachineValue(key.c_str(), "MultiInstStat"), "1");
    EXPECT_EQ(MachineValue(key.c_str(), "IsInst"), "0");
    EXPECT_EQ(MachineValue(key.c_str(), "InstTo"), target);
    EXPECT_EQ(ReadFileBytes(target + "\\AAssist.bin"), "assist");
    // The first disc again: asked to continue, then nothing to do.
    EXPECT_EQ(Run(discs[0], nullptr), 1);
    EXPECT_EQ(Boxes(), "インストールを継続します。宜しいですか？|");
    EXPECT_EQ(BoxScriptLog()[0].caption, title);
    // The other discs in reverse order: each adds its bit, the last one finishes.
    uint32_t mask = 1;
    for (int k = total - 1; k >= 1; --k) {
      mask |= 1u << k;
      EXPECT_EQ(Run(discs[k], nullptr), k == 1 ? 0 : 1) << Boxes();
      if (k > 1) {
        EXPECT_EQ(MachineValue(key.c_str(), "MultiInstStat"), std::to_string(mask));
      }
    }
    for (int k = 0; k < total; ++k) {
      const std::string part = "\\data" + std::to_string(k + 1) + ".arc";
      EXPECT_EQ(ReadFileBytes(target + part), "part " + std::to_string(k + 1));
      EXPECT_TRUE(SameWriteTime(target + part, discs[k] + part)) << part;
    }
    EXPECT_EQ(ReadFileBytes(target + "\\AAssist.bin"), "<missing>");
    ExpectFinished(key, title, target, true);
    EXPECT_TRUE(EveryoneHasFullAccess(target));
  }
}

TEST_F(InstallRuns, CancelledContinuationStartsAfresh) {
  std::string d1 = base + "\\d1", d2 = base + "\\d2";
  MakeDisc(d1, Settings("TOTAL_DISKS 2\nDISK_ID 1\n"));
  MakeDisc(d2, Settings("TOTAL_DISKS 2\nDISK_ID 2\n"));
  PutFile(d1 + "\\data1.arc", "part 1");
  PutFile(d2 + "\\data2.arc", "part 2");
  Driver d;
  d.folder = base + "\\target";
  ASSERT_EQ(Run(d1, &d), 1);
  EXPECT_EQ(Run(d2, nullptr, "cancel"), -1);
  EXPECT_EQ(MachineValue(Key().c_str(), "MultiInstStat"), "0");
  EXPECT_EQ(ReadFileBytes(d.folder + "\\data1.arc"), "part 1");
  EXPECT_EQ(ReadFileBytes(d.folder + "\\data2.arc"), "<missing>");
  ExpectUnfinished("0");
  // The next run starts afresh: the folder is chosen again.
  Driver again;
  again.folder = base + "\\target";
  EXPECT_EQ(Run(d1, &again), 1);
  EXPECT_TRUE(again.sawSetup);
}

TEST_F(InstallRuns, CancelledCopyKeepsThePartAndSaysSo) {
  const std::string disc = base + "\\disc";
  MakeDisc(disc, Settings());
  PutFile(disc + "\\data.arc", std::string(96 << 20, 'x'));
  Driver d;
  d.folder = base + "\\target";
  d.cancelOnFile = "data.arc";
  EXPECT_EQ(Run(disc, &d), -1);
  EXPECT_EQ(d.fileBarRange, 192);  // 512 KB units
  EXPECT_EQ(d.totalBarRange, 12);  // 8 MB units
  const std::string part = ReadFileBytes(d.folder + "\\data.arc");
  EXPECT_LT(part.size(), size_t(96 << 20));
  EXPECT_EQ(part.size() % COPY_BLOCK_BYTES, 0u);
  EXPECT_NE(Boxes().find("ファイル[data.arc]のコピーを中止しました。"), std::string::npos) << Boxes();
  ExpectUnfinished("0");
}

TEST_F(InstallRuns, FailuresEndTheRunWithTheirMessages) {
  const std::string disc = base + "\\disc";
  MakeDisc(disc, Settings());
  PutFile(disc + "\\readme.txt", "read me");
  PutFile(base + "\\plainfile", "a file where a folder should go");
  // A target whose readme.txt is a folder: the copy fails.
  CreateDirectoryA((base + "\\busy").c_str(), nullptr);
  CreateDirectoryA((base + "\\busy\\readme.txt").c_str(), nullptr);
  struct Case {
    const char *folder;
    int64_t (*freeSpace)(const char *);
    int (*probe)();
    int result;
    const char *box;
    const char *isInst;  // after the run: a failure keeps the value it found, "0" once copying began
  };
  const Case cases[] = {
      {"\\busy", nullptr, nullptr, -1, "ファイル[readme.txt]のコピーに失敗しました。\nインストール先の容量を確認してください。",
       "0"},
      {"\\full", [](const char *) -> int64_t { return 0; }, nullptr, -1,
       "ドライブ容量が不足しています。\nドライブ容量を増やすか、他のドライブを選択してください。", "0"},
      // A failed free-space query says nothing about the space: the install goes on.
      {"\\unknown", [](const char *) -> int64_t { return -1; }, nullptr, 0, "インストールを終了しました。", "1"},
      {"\\plainfile\\sub", nullptr, nullptr, -1, "指定された場所には書き込み出来ません。", "1"},
      // Administrator refusal cannot be provoked under Wine: the rights layer's answer is injected.
      {nullptr, nullptr, [] { return -1; }, -1, "インストールにはAdministrator権限が必要です。", "1"},
      {"", nullptr, nullptr, -1, "インストールを中止しました", "1"},
  };
  for (const Case &k : cases) {
    SetFreeSpaceQuery(k.freeSpace);
    SetMachineKeyProbe(k.probe);
    Driver d;
    if (k.folder) d.folder = *k.folder ? base + k.folder : "";
    EXPECT_EQ(Run(disc, k.probe ? nullptr : &d), k.result) << k.box;
    EXPECT_NE(Boxes().find(k.box), std::string::npos) << Boxes();
    EXPECT_EQ(MachineValue(Key().c_str(), "IsInst"), k.isInst) << k.box;
    // Only the finished run moved InstTo; nothing was made where a folder could not be.
    EXPECT_EQ(MachineValue(Key().c_str(), "InstTo"), k.isInst[0] == '1' ? base + "\\unknown" : "") << k.box;
  }
  EXPECT_EQ(ReadFileBytes(base + "\\full\\readme.txt"), "<missing>");
  EXPECT_EQ(ReadFileBytes(base + "\\plainfile"), "a file where a folder should go");
}

TEST_F(InstallRuns, BrowseButtonProposesThePickedFolder) {
  const std::string disc = base + "\\disc";
  MakeDisc(disc, Settings("INSTFOL Maker\n"));
  PutFile(disc + "\\readme.txt", "read me");
  for (const char *f : {"\\Games\\x", "\\My Maker\\x"}) PutFile(base + f, "");
  Driver d;
  d.browseTo = {base + "\\Games", "", base + "\\My Maker"};
  d.keepEdit = true;
  ASSERT_EQ(Run(disc, &d), 0) << Boxes();
  const std::string games = base + "\\Games\\Maker\\DORVAK_APP", mine = base + "\\My Maker\\DORVAK_APP";
  const std::vector<std::string> expected = {"Games", games, "", games, "My Maker", mine};
  EXPECT_EQ(d.browsed, expected);
  EXPECT_EQ(ReadFileBytes(mine + "\\readme.txt"), "read me");
  EXPECT_EQ(MachineValue(Key().c_str(), "InstTo"), mine);
}

TEST_F(InstallRuns, OnlyAnEarlierInstallFolderLosesItsEarlierCopies) {
  const std::string disc = base + "\\disc";
  MakeDisc(disc, Settings());
  PutFile(disc + "\\readme.txt", "read me");
  const std::string first = base + "\\first", other = base + "\\other";
  Driver d;
  d.folder = first;
  ASSERT_EQ(Run(disc, &d), 0);
  // Files of the list's masks lying in the folders, not on this disc.
  PutFile(first + "\\help\\old.html", "earlier help");
  PutFile(other + "\\help\\mine.html", "the user's own");
  PutFile(other + "\\update.txt", "the user's own");
  Driver again;
  again.folder = other;
  ASSERT_EQ(Run(disc, &again), 0);
  EXPECT_EQ(ReadFileBytes(other + "\\help\\mine.html"), "the user's own");
  EXPECT_EQ(ReadFileBytes(other + "\\update.txt"), "the user's own");
  Driver over;
  over.folder = other;
  ASSERT_EQ(Run(disc, &over), 0);  // now the earlier install's folder
  EXPECT_EQ(over.proposal, other);
  EXPECT_EQ(ReadFileBytes(other + "\\help\\mine.html"), "<missing>");
  EXPECT_EQ(ReadFileBytes(other + "\\update.txt"), "<missing>");
  EXPECT_EQ(ReadFileBytes(other + "\\readme.txt"), "read me");
  EXPECT_EQ(ReadFileBytes(first + "\\help\\old.html"), "earlier help");
  ExpectFinished(Key(), Title(), other, false);  // the links now lead to the new folder
}

}  // namespace
