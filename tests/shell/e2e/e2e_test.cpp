// The engine program end to end under Wine and Xvfb: dorvak.exe started in the game
// folders of make_games.py, its client area read back from the screen, clicks and
// window messages sent to it, its boxes read and answered, its exit code and the
// registry values it leaves. The demo game's pictures and places are those of
// tools/demo_game.py and demo/start.dva.
#include <gtest/gtest.h>
#include <windows.h>
#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/shell/e2e/engine_child.h"
#include "tests/shell/e2e/screen_capture.h"
#include "tests/support/test_files.h"

namespace {

const char kClass[] = "DORVAK_EXEC_CLASS";
const UINT kDebuggerQuit = 0xA00B;

// Colours (0xRRGGBB) and places of the demo game.
const uint32_t kLeft = 0x4682C8, kRight = 0xE6AA5A, kHead = 0xFADCBE, kBody = 0xC83C78;
const uint32_t kTextBox = 0x141C46, kNameBox = 0x28326E;
const int kCharaY = 140, kCharaFirstX = 100, kCharaSecondX = 420, kCharaW = 96, kCharaH = 128;
const int kTextX = 36, kTextY = 360, kTextW = 568, kTextH = 90, kLinePitch = 25;
const int kNameX = 20, kNameY = 318, kNameW = 160, kNameH = 30;

std::string Folder(const std::string &game) {
  char cwd[MAX_PATH];
  GetCurrentDirectoryA(sizeof cwd, cwd);
  return std::string(cwd) + "\\" + game;
}

std::string KeyPath(const std::string &game) { return "Software\\DORVAK_E2E\\" + game; }

// A value of the game's settings key; "(none)" when it is missing.
std::string RegValue(const std::string &game, const char *name) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, KeyPath(game).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "(none)";
  char text[256] = "";
  DWORD size = sizeof text - 1, type = 0;
  LONG r = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE *>(text), &size);
  RegCloseKey(key);
  if (r != ERROR_SUCCESS) return "(none)";
  return type == REG_SZ ? std::string(text) : "(type " + std::to_string(type) + ")";
}

// The value as it is once it has become the expected one, or after ms.
std::string RegValueSettled(const std::string &game, const char *name, const std::string &expected, DWORD ms = 5000) {
  std::string v;
  for (DWORD start = GetTickCount(); (v = RegValue(game, name)) != expected && GetTickCount() - start < ms;) Sleep(20);
  return v;
}

void ForgetSettings(const std::string &game) { RegDeleteKeyA(HKEY_CURRENT_USER, KeyPath(game).c_str()); }

// A started engine that is never left running behind a failed expectation.
struct Engine {
  EngineChild child;
  HWND window = nullptr;
  bool started;
  explicit Engine(const std::string &game) { started = StartChild(DORVAK_EXE, Folder(game), &child); }
  ~Engine() { CloseChild(&child); }
  bool WaitWindow(DWORD ms = 30000) { return (window = FindChildWindow(child, kClass, ms)) != nullptr; }
  bool Up() { return started && WaitWindow(); }  // started and its window shown
  DWORD Exit(DWORD ms = 20000) {
    DWORD code = 0xDEADBEEF;
    return WaitChild(child, ms, &code) ? code : 0xDEADBEEF;
  }
};

// An orderly end: exit code 0 and the crash flag cleared in the registry.
void ExpectOrderlyEnd(Engine &e, const std::string &game, const char *how) {
  EXPECT_EQ(e.Exit(30000), 0u) << how;
  EXPECT_EQ(RegValue(game, "AbnormalTerminateFlg"), "0") << how;
}

template <class Pred>
bool WaitForShot(HWND window, DWORD ms, Shot *shot, Pred pred) {
  const DWORD start = GetTickCount();
  do {
    if (CaptureClient(window, shot) && pred(*shot)) return true;
    Sleep(10);
  } while (GetTickCount() - start < ms);
  return false;
}

// Waits until the picture meets pred and two captures 150 ms apart are the same.
template <class Pred>
bool WaitForSteadyShot(HWND window, DWORD ms, Shot *shot, Pred pred) {
  const DWORD start = GetTickCount();
  while (WaitForShot(window, ms, shot, pred)) {
    Sleep(150);
    Shot again;
    if (CaptureClient(window, &again) && again == *shot) return true;
    if (GetTickCount() - start >= ms) break;
  }
  return false;
}

void Click(HWND window) {
  const LPARAM at = MAKELPARAM(320, 240);
  PostMessageA(window, WM_MOUSEMOVE, 0, at);
  PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  Sleep(60);
  PostMessageA(window, WM_LBUTTONUP, 0, at);
}

bool BackgroundShown(const Shot &s) { return s.At(40, 40) == kLeft && s.At(600, 40) == kRight; }

bool CharaAt(const Shot &s, int x) {
  return s.At(x + 48, kCharaY + 30) == kHead && s.At(x + 48, kCharaY + 90) == kBody;
}

int TextInk(const Shot &s) { return CountOtherThan(s, kTextX, kTextY, kTextW, kTextH, kTextBox); }

bool SceneWithText(const Shot &s, int charaX) { return BackgroundShown(s) && CharaAt(s, charaX) && TextInk(s) > 100; }

FILETIME LastWrite(const std::string &path) {
  FILETIME t = {0, 0};
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) t = data.ftLastWriteTime;
  return t;
}

bool SameTime(const FILETIME &a, const FILETIME &b) {
  return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

// The demo from its first frame to its end: the picture, a click to the second speech
// after the walk, the save at the save point, the load that comes back to the same
// speech and picture, and system_end.
TEST(EndToEnd, DemoFirstFrameClickSaveLoadAndEnd) {
  ForgetSettings("demo");
  const std::string save = Folder("demo") + "\\savedata\\dorvak_0001.sav";
  DeleteFileA(save.c_str());
  Engine e("demo");
  ASSERT_TRUE(e.Up());
  EXPECT_EQ(RegValue("demo", "AbnormalTerminateFlg"), "1");  // set for the run at start-up

  Shot first;
  ASSERT_TRUE(WaitForSteadyShot(e.window, 30000, &first, [](const Shot &s) { return SceneWithText(s, kCharaFirstX); }))
      << "the first scene never appeared whole";
  // The client area is the configured 640 x 480 and the picture fills it: its first and
  // last rows and columns are the background, no black border anywhere.
  ASSERT_EQ(first.width, 640);
  ASSERT_EQ(first.height, 480);
  for (const POINT &p : {POINT{0, 0}, POINT{0, 479}, POINT{40, 479}})
    EXPECT_EQ(first.At(p.x, p.y), kLeft) << "at " << p.x << "," << p.y;
  for (const POINT &p : {POINT{639, 0}, POINT{639, 479}, POINT{600, 479}})
    EXPECT_EQ(first.At(p.x, p.y), kRight) << "at " << p.x << "," << p.y;
  // The mask: the character's corners show the background, its head and body are drawn.
  const int x = kCharaFirstX, y = kCharaY;
  for (const POINT &p : {POINT{x + 1, y + 1}, POINT{x + kCharaW - 2, y + 1}, POINT{x + 1, y + kCharaH - 2},
                         POINT{x + kCharaW - 2, y + kCharaH - 2}})
    EXPECT_EQ(first.At(p.x, p.y), kLeft) << "corner " << p.x << "," << p.y;
  // The speech wraps: ink on the first two lines of the message area, none below them.
  EXPECT_GT(CountOtherThan(first, kTextX, kTextY, kTextW, 20, kTextBox), 100);
  EXPECT_GT(CountOtherThan(first, kTextX, kTextY + kLinePitch, kTextW, 20, kTextBox), 100);
  EXPECT_EQ(CountOtherThan(first, kTextX, kTextY + 2 * kLinePitch, kTextW, 20, kTextBox), 0);
  EXPECT_GT(CountOtherThan(first, kNameX, kNameY, kNameW, kNameH, kNameBox), 20) << "no speaker name";

  // A click: the character walks to the right half, the next speech is shown.
  Click(e.window);
  Shot second;
  ASSERT_TRUE(WaitForSteadyShot(e.window, 15000, &second, [&first](const Shot &s) {
    return SceneWithText(s, kCharaSecondX) && CountDifferences(s, first, kTextX, kTextY, kTextW, kTextH) > 100;
  })) << "the click did not advance to the second speech";
  EXPECT_EQ(second.At(kCharaFirstX + 48, kCharaY + 30), kLeft);
  ASSERT_TRUE(FileExistsAt(save)) << "the save point was not saved";
  const FILETIME saved = LastWrite(save);

  // A click: the picture changes and slot 1 is loaded; the run comes back to the save
  // point, saves there again and shows the same speech and picture.
  Click(e.window);
  const DWORD start = GetTickCount();
  while (SameTime(LastWrite(save), saved) && GetTickCount() - start < 15000) Sleep(20);
  ASSERT_FALSE(SameTime(LastWrite(save), saved)) << "the load did not come back to the save point";
  Shot loaded;
  EXPECT_TRUE(WaitForSteadyShot(e.window, 15000, &loaded, [&second](const Shot &s) { return s == second; }))
      << "after the load the picture differs in "
      << CountDifferences(loaded, second, 0, 0, 640, 480) << " pixels";

  // The last speech, then the end through system_end.
  Click(e.window);
  Shot last;
  EXPECT_TRUE(WaitForSteadyShot(e.window, 15000, &last, [&second](const Shot &s) {
    return TextInk(s) > 100 && CountDifferences(s, second, kTextX, kTextY, kTextW, kTextH) > 100;
  }));
  RECT placed;
  ASSERT_TRUE(GetWindowRect(e.window, &placed));
  Click(e.window);
  ExpectOrderlyEnd(e, "demo", "demo");
  // The window's place and mode are kept for the next start.
  EXPECT_EQ(RegValue("demo", "WinPosX"), std::to_string(placed.left));
  EXPECT_EQ(RegValue("demo", "WinPosY"), std::to_string(placed.top));
  EXPECT_EQ(RegValue("demo", "WinStat"), "0");
}

TEST(EndToEnd, MissingConfigurationFileShowsTheBoxAndExitsMinusOne) {
  Engine e("noconfig");
  ASSERT_TRUE(e.started);
  BoxSeen box;
  ASSERT_TRUE(WaitForBox(e.child, 30000, &box));
  EXPECT_EQ(box.text,
            "起動に必要なファイルが不足しています。\nインストールの異常終了、起動するフォルダ異常、等を確認してください。\n"
            "ショートカットからの起動は作業フォルダの設定をご確認ください。");
  EXPECT_EQ(FindChildWindow(e.child, kClass, 0), nullptr);
  AnswerBox(box, IDOK);
  EXPECT_EQ(e.Exit(), 0xFFFFFFFFu);
}

TEST(EndToEnd, SecondInstanceIsRefusedAndTheFirstRunsOn) {
  ForgetSettings("idle");
  Engine first("idle");
  ASSERT_TRUE(first.Up());
  Engine second("idle");
  ASSERT_TRUE(second.started);
  BoxSeen box;
  ASSERT_TRUE(WaitForBox(second.child, 30000, &box));
  EXPECT_EQ(box.text, "既に起動中です");
  EXPECT_EQ(box.caption, "E2E idle");
  AnswerBox(box, IDOK);
  EXPECT_EQ(second.Exit(), 0u);
  EXPECT_EQ(FindChildWindow(second.child, kClass, 0), nullptr);
  EXPECT_TRUE(IsWindow(first.window));
  EXPECT_EQ(RegValue("idle", "AbnormalTerminateFlg"), "1");  // the refused start wrote nothing
  PostMessageA(first.window, kDebuggerQuit, 0, 0);
  ExpectOrderlyEnd(first, "idle", "idle");
}

TEST(EndToEnd, StartObjectWithoutInitShowsTheBoxAndShutsDown) {
  ForgetSettings("noinit");
  Engine e("noinit");
  ASSERT_TRUE(e.started);
  BoxSeen box;
  ASSERT_TRUE(WaitForBox(e.child, 30000, &box));
  EXPECT_EQ(box.text, "[start.dsv]に $init@GLOBAL 関数がありません");
  AnswerBox(box, IDOK);
  ExpectOrderlyEnd(e, "noinit", "noinit");
}

// system_end, a confirmed close (after one refused) and the debugger's quit message
// end with code 0 and the crash flag cleared.
TEST(EndToEnd, EveryOrderlyShutdownEndsWithZeroAndClearsTheCrashFlag) {
  {
    ForgetSettings("ending");
    Engine e("ending");
    ASSERT_TRUE(e.started);
    ExpectOrderlyEnd(e, "ending", "system_end");
  }
  {
    ForgetSettings("idle");
    Engine e("idle");
    ASSERT_TRUE(e.Up());
    PostMessageA(e.window, WM_CLOSE, 0, 0);
    BoxSeen box;
    ASSERT_TRUE(WaitForBox(e.child, 15000, &box));
    EXPECT_EQ(box.text, "終了してよろしいですか？");
    ASSERT_TRUE(AnswerBox(box, IDNO));
    DWORD code;
    EXPECT_FALSE(WaitChild(e.child, 0, &code)) << "No ended the program";
    EXPECT_EQ(RegValueSettled("idle", "AbnormalTerminateFlg", "1"), "1");
    EXPECT_EQ(RegValue("idle", "WinStat"), "0");
    PostMessageA(e.window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitForBox(e.child, 15000, &box));
    AnswerBox(box, IDYES);
    ExpectOrderlyEnd(e, "idle", "confirmed close");
  }
  {
    ForgetSettings("idle");
    Engine e("idle");
    ASSERT_TRUE(e.Up());
    PostMessageA(e.window, kDebuggerQuit, 0, 0);
    ExpectOrderlyEnd(e, "idle", "debugger quit");
  }
}

// Cancel in a script error's Retry/Cancel box ends the program at once with -1; the
// crash flag is cleared, the window mode kept for the next start.
TEST(EndToEnd, CancelInAnErrorBoxEndsWithMinusOneAndClearsTheCrashFlag) {
  ForgetSettings("deverror");
  Engine e("deverror");
  ASSERT_TRUE(e.started);
  BoxSeen box;
  ASSERT_TRUE(WaitForBox(e.child, 30000, &box));
  EXPECT_NE(box.text.find("sprite_move : スプライトが存在しません"), std::string::npos)
      << box.text;
  AnswerBox(box, IDCANCEL);
  EXPECT_EQ(e.Exit(), 0xFFFFFFFFu);
  EXPECT_EQ(RegValue("deverror", "AbnormalTerminateFlg"), "0");
  EXPECT_EQ(RegValue("deverror", "WinStat"), "0");
}

// A killed engine leaves the crash flag set; the next start in development mode asks
// whether to discard the disk cache, and its orderly end clears the flag.
TEST(EndToEnd, KilledEngineLeavesTheCrashFlagForTheNextStart) {
  ForgetSettings("devidle");
  {
    Engine e("devidle");
    ASSERT_TRUE(e.Up());
    KillChild(e.child);
  }
  EXPECT_EQ(RegValue("devidle", "AbnormalTerminateFlg"), "1");
  Engine e("devidle");
  ASSERT_TRUE(e.started);
  BoxSeen box;
  ASSERT_TRUE(WaitForBox(e.child, 30000, &box));
  EXPECT_EQ(box.caption, "異常終了の検出");
  EXPECT_EQ(box.text.rfind("前回のプログラム実行時に異常終了が確認されました。", 0), 0u) << box.text;
  ASSERT_TRUE(AnswerBox(box, IDNO));
  ASSERT_TRUE(e.WaitWindow());
  PostMessageA(e.window, kDebuggerQuit, 0, 0);
  ExpectOrderlyEnd(e, "devidle", "devidle");
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Not a timed test: prints the time from process start to the first presented frame
// beside the start and end of an empty program of the same tool chain under this Wine.
TEST(EndToEnd, StartupFigure) {
  std::vector<double> engine, empty;
  for (int run = 0; run < 3; ++run) {
    ForgetSettings("idle");
    Engine e("idle");
    ASSERT_TRUE(e.Up());
    Shot shot;
    ASSERT_TRUE(WaitForShot(e.window, 30000, &shot, BackgroundShown));
    engine.push_back(SecondsSince(e.child.started));
    PostMessageA(e.window, kDebuggerQuit, 0, 0);
    EXPECT_EQ(e.Exit(), 0u);

    EngineChild c;
    ASSERT_TRUE(StartChild(EMPTY_EXE, ".", &c));
    DWORD code;
    ASSERT_TRUE(WaitChild(c, 30000, &code));
    empty.push_back(SecondsSince(c.started));
    CloseChild(&c);
  }
  const double a = Median(engine), b = Median(empty);
  printf("start-up: process start to first presented frame %.3f s, empty MinGW program start to exit %.3f s, "
         "ratio %.2f (medians of 3)\n", a, b, a / b);
}

}  // namespace
