// The shutdown chain's variants in their step order through recorders, one chain per
// process, the screen part, the settings written at exit as the Wine bed's registry
// holds them, and the window's close question, the debugger's quit and the hit test
// through the shell's hook on a real window.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "core/config/config.h"
#include "core/config/config_keys.h"
#include "core/config/registry.h"
#include "core/interp/interp_hooks.h"
#include "core/platform/main_window.h"
#include "core/platform/msgbox.h"
#include "core/save/script_reset.h"
#include "graphics/display_modes.h"
#include "graphics/page.h"
#include "graphics/presentation.h"
#include "graphics/presentation_seam.h"
#include "shell/driver_steps.h"
#include "shell/engine_run.h"
#include "shell/shell_hook.h"
#include "shell/startup_state.h"
#include "shell/unbuilt_parts.h"
#include "tests/support/box_script.h"
#include "tests/support/test_window.h"

namespace {

// The fixture swaps the function pointers in the shared step records for lambdas that append to
// g_log, so a test can run a whole chain, go on living and compare the text left behind. Registry
// values are read and written under one test key, which is removed before and after each test.
// Window tests send messages to a real window that has MainWndProc as its procedure and
// ShellWindowHook added, while the box script supplies the answers to questions. The
// once-per-process state outlives a chain, so ForgetShutdownForTests has to come before each chain
// that is meant to take its steps.
const char kGlobal[] = "DorvakDriverTest";
const char kLocal[] = "Shutdown";
// Must stay the path built from kGlobal and kLocal, because the delete test checks this key
// directly while the helpers pass the two names.
const char kUserKey[] = "Software\\DorvakDriverTest\\Shutdown";

std::vector<std::string> g_log;
void Log(const std::string &s) { g_log.push_back(s); }


std::string Value(const char *name) {
  char text[REG_VALUE_MAX];
  RegReadUserString(kGlobal, kLocal, name, "<none>", text, sizeof text);
  return text;
}

void Write(const char *name, const char *text) { RegWriteUserString(kGlobal, kLocal, name, text); }

// Replaces the whole configuration. The two registry names go in each time, so a test that adds
// its own line still works under the test key; the key cache is reset so that lookups see the new
// text.
void UseConfig(const std::string &extra) {
  FreeConfig();
  std::string text = std::string("REG_GLOBAL ") + kGlobal + "\nREG_LOCAL " + kLocal + "\n" + extra;
  ParseConfigText(text.data(), text.size());
  ResetConfigKeyCache();
}

class Shutdown : public testing::Test {
 protected:
  void SetUp() override {
    RemoveGameKeys(kGlobal);
    UseConfig("");
    g_log.clear();
    BoxScriptClear();
    BoxScriptSetAnswers(nullptr);
    // Copied before the lambdas go in, so that TearDown can put the real steps back.
    saved_ = ShutdownStepsRecord();
    ShutdownSteps &s = ShutdownStepsRecord();
    s.execOut = [] { Log("execOut"); };
    s.freeAllObjects = [] { Log("freeObjects"); };
    s.saveSettingsAtExit = [] { Log("settings"); return 0; };
    s.screenPart = [] { Log("screen"); };
    s.restoreMciExtensions = [] { Log("mci"); return 0; };
    s.postQuit = [](int code) { Log("quit " + std::to_string(code)); };
    // With this recorder the chain returns to the test even after its last step, and the log can
    // still be compared.
    s.endProcess = [](int code) { Log("end " + std::to_string(code)); };
    Unbuilt().queueSystemCommand = [](int32_t code) { Log("queue " + std::to_string(code)); };
    ForgetShutdownForTests();
    window_ = MakeTestWindow("DorvakDriverTest", MainWndProc, "driver", WS_OVERLAPPEDWINDOW, 37, 41, 200, 150);
    ASSERT_NE(window_, nullptr);
    SetMainWindow(window_);
    AddWindowHook(ShellWindowHook);
    SetMenuAutoHide(0);
  }
  void TearDown() override {
    // The hook goes before the window does, so the messages sent by DestroyWindow no longer reach
    // it.
    RemoveWindowHook(ShellWindowHook);
    SetMainWindow(nullptr);
    DestroyWindow(window_);
    MSG m;
    // Empties the thread's queue without dispatching, so that no message left by one test is
    // handled in the next.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {}
    ShutdownStepsRecord() = saved_;
    Unbuilt() = UnbuiltParts();
    ForgetShutdownForTests();
    SetMenuAutoHide(0);
    RemoveGameKeys(kGlobal);
    FreeConfig();
    ResetConfigKeyCache();
  }
  ShutdownSteps saved_;
  HWND window_ = nullptr;
};

TEST_F(Shutdown, EachVariantTakesItsStepsInOrderOncePerProcess) {
  const struct {
    int variant;
    std::vector<std::string> steps;
  } cases[] = {
      {SHUTDOWN_DRIVER_END, {"execOut", "freeObjects", "settings", "screen", "quit 0"}},
      {SHUTDOWN_SYSTEM_END, {"execOut", "freeObjects", "settings", "screen", "quit 0", "end 0"}},
      {SHUTDOWN_CLOSE, {"execOut", "freeObjects", "screen", "quit 0", "end 0"}},  // settings before the question
      {SHUTDOWN_DEBUGGER_QUIT, {"settings", "execOut", "freeObjects", "screen", "quit 0", "end 0"}},
      {SHUTDOWN_FATAL, {"mci", "execOut", "freeObjects", "screen", "quit 0"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.variant);
    g_log.clear();
    // Without this, each variant after the first would find a chain already run and log nothing.
    ForgetShutdownForTests();
    // Starting from "1" makes a later "0" proof of a write. The settings step is only a recorder
    // here, so just the fatal variant is expected to clear the flag.
    Write("AbnormalTerminateFlg", "1");
    RunShutdownChain(c.variant);
    EXPECT_EQ(g_log, c.steps);
    EXPECT_TRUE(IsShuttingDown());
    EXPECT_EQ(Value("AbnormalTerminateFlg"), c.variant == SHUTDOWN_FATAL ? "0" : "1");  // the others: in settings
    // A second chain (a close pumped during the first, a fatal box inside it) adds
    // nothing but the fatal exit's crash flag and movie values.
    g_log.clear();
    // Set again because the fatal variant has already left "0", which would let the check below
    // pass without a write.
    Write("AbnormalTerminateFlg", "1");
    RunShutdownChain(SHUTDOWN_CLOSE);
    FatalExitCleanup();
    EXPECT_EQ(g_log, std::vector<std::string>{"mci"});
    EXPECT_EQ(Value("AbnormalTerminateFlg"), "0");
  }
}

TEST_F(Shutdown, TheSystemEndBuiltInRunsTheSecondVariant) {
  // The hook record is shared by the whole process, so it is copied and put back around the
  // installation.
  const InterpHooks saved = Hooks();
  InstallShutdownHooks();
  Hooks().program.systemEnd();
  Hooks() = saved;
  EXPECT_EQ(g_log, (std::vector<std::string>{"execOut", "freeObjects", "settings", "screen", "quit 0", "end 0"}));
}

TEST_F(Shutdown, CancelInAFatalBoxCleansUpAndEndsWithMinusOne) {
  // The block runs in a child process, whose g_log the parent cannot see. The parent judges it by
  // exit code and stderr, which is why postQuit prints here instead of logging.
  EXPECT_EXIT(
      {
        Write("AbnormalTerminateFlg", "1");
        Write("WinStat", "7");
        SetAbortHook(FatalExitCleanup);
        ShutdownStepsRecord().postQuit = [](int code) { fprintf(stderr, "quit posted %d\n", code); };
        BoxScriptSetAnswers("cancel");
        ErrorRetryBox("%s", "fatal");
        ExitProcess(100);  // only when the box did not end the process
      },
      [](int code) { return code == -1; }, "quit posted 0");
  // The registry outlives the child, so the parent can read what its cleanup left.
  EXPECT_EQ(Value("AbnormalTerminateFlg"), "0");
  EXPECT_EQ(Value("WinStat"), "7");  // no other setting is written on this path
}

TEST_F(Shutdown, TheScreenPartLeavesNothingShownAndKeepsTheFullScreenFlag) {
  std::vector<std::string> titles;
  // A lambda stored as a plain function pointer cannot capture, so it reaches the local vector
  // through this static pointer.
  static std::vector<std::string> *seen;
  seen = &titles;
  ResetSteps savedReset = ResetStepsRecord();
  ResetStepsRecord().setTitleText = [](const char *label) { seen->push_back(label); };
  PageRecord *page = CreatePage24Clear(8, 8, 1);
  SetFrontBuffer(page);
  SetMenuAutoHide(1);
  KatazukeScreen();
  EXPECT_EQ(titles, (std::vector<std::string>{"KATAZUKE", "KATAZUKE - END"}));
  EXPECT_EQ(GetFrontBuffer(), nullptr);
  EXPECT_EQ(GetMenuAutoHide(), 1);
  ResetStepsRecord() = savedReset;
  ReleasePage(page, 1);
}

TEST_F(Shutdown, SettingsAtExitAsTheRegistryHoldsThem) {
  SetDifficulty(3);
  SetGameSpeed(2);
  SetTopmost(1);
  SetFullScreenFreq(75);
  SetFullScreenBits(16);
  RECT frame;
  ASSERT_TRUE(GetWindowRect(window_, &frame));
  // Called directly rather than through the step record, so the real function runs; only its MCI
  // step is still a recorder, hence the lone "mci".
  SaveSettingsAtExit();
  EXPECT_EQ(g_log, std::vector<std::string>{"mci"});
  const struct {
    const char *name;
    std::string value;
  } windowed[] = {{"AbnormalTerminateFlg", "0"}, {"WinStat", "0"},     {"NANIDO", "3"},
                  {"GameSpeed", "2"},            {"TOPMOST", "1"},     {"FullScFreq", "75"},
                  {"FullScBits", "16"},          {"WinPosX", std::to_string(frame.left)},
                  {"WinPosY", std::to_string(frame.top)}};
  for (const auto &v : windowed) EXPECT_EQ(Value(v.name), v.value) << v.name;

  // In full screen the window's place is not the one to keep.
  Write("WinPosX", "5");
  // The 5 just written differs from the window's real place, so a position saved in this mode
  // would overwrite it and show.
  SetMenuAutoHide(1);
  SaveSettingsAtExit();
  EXPECT_EQ(Value("WinStat"), "1");
  EXPECT_EQ(Value("WinPosX"), "5");
  // TearDown does not reset this setting, so it is put back here.
  SetTopmost(0);
}

TEST_F(Shutdown, DeleteRegistryAtExitRemovesBothKeys) {
  UseConfig("DELETEREGISTORYATEXIST 1\n");
  // The machine key has to exist first, or finding it gone afterwards would prove nothing.
  ASSERT_EQ(RegWriteString(HKEY_LOCAL_MACHINE, kUserKey, "InstallDir", "C:\\game", 0), 0);
  SaveSettingsAtExit();
  EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, kUserKey));
  EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kUserKey));
  EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, "Software\\DorvakDriverTest"));
}

TEST_F(Shutdown, ClosingAsksAndYesEndsTheProgram) {
  Write("AbnormalTerminateFlg", "1");
  BoxScriptSetAnswers("yes");
  // SendMessage returns only after the window procedure has finished, so the question, its answer
  // and the chain are all over by the next line.
  SendMessageA(window_, WM_CLOSE, 0, 0);
  ASSERT_EQ(BoxScriptLog().size(), 1u);
  EXPECT_EQ(BoxScriptLog()[0].kind, "yesno");
  EXPECT_EQ(BoxScriptLog()[0].text, "終了してよろしいですか？");
  EXPECT_EQ(Value("AbnormalTerminateFlg"), "0");  // written before the question
  // The log opens with "mci" and has no "settings": the save before the question runs the real
  // function, not the replaced step.
  EXPECT_EQ(g_log, (std::vector<std::string>{"mci", "execOut", "freeObjects", "screen", "quit 0", "end 0"}));
  EXPECT_TRUE(IsWindow(window_));  // never destroyed by the system

  // Once shutting down, a further close asks nothing.
  SendMessageA(window_, WM_CLOSE, 0, 0);
  EXPECT_EQ(BoxScriptLog().size(), 1u);
}

TEST_F(Shutdown, ClosingAnsweredNoTakesBackTheOrderlyEndMarks) {
  SetDifficulty(4);
  // One answer for each of the two closes below.
  BoxScriptSetAnswers("no,no");
  SendMessageA(window_, WM_CLOSE, 0, 0);
  EXPECT_EQ(Value("AbnormalTerminateFlg"), "1");
  EXPECT_EQ(Value("WinStat"), "0");
  EXPECT_EQ(Value("NANIDO"), "4");  // what was written before the question stays
  EXPECT_EQ(g_log, std::vector<std::string>{"mci"});
  EXPECT_FALSE(IsShuttingDown());
  // A mark left set here could keep the second close from asking.
  EXPECT_FALSE(IsCloseInProgress());
  SendMessageA(window_, WM_CLOSE, 0, 0);  // asked again
  EXPECT_EQ(BoxScriptLog().size(), 2u);
}

TEST_F(Shutdown, ClosingWithTheScriptsOwnDialogQueuesItsCommand) {
  UseConfig("GUIEXITDLG 1\n");
  SendMessageA(window_, WM_CLOSE, 0, 0);
  EXPECT_TRUE(BoxScriptLog().empty());
  EXPECT_EQ(g_log, std::vector<std::string>{"queue 95"});
  EXPECT_EQ(Value("AbnormalTerminateFlg"), "<none>");
  EXPECT_TRUE(IsWindow(window_));
}

int g_barSizes;
LPARAM g_barLastSize;
LRESULT CALLBACK BarProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_SIZE) {
    ++g_barSizes;
    g_barLastSize = lp;
  }
  return DefWindowProcA(w, m, wp, lp);
}

TEST_F(Shutdown, TheStatusBarFollowsTheWindowsSize) {
  HWND bar = MakeTestWindow("DorvakDriverBar", BarProc, "bar", WS_POPUP, 0, 0, 10, 10);
  // Creating the window may already have sent WM_SIZE, so the checks count from here and not from
  // zero.
  const int before = g_barSizes;
  SendMessageA(window_, WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200));  // no bar yet
  EXPECT_EQ(g_barSizes, before);
  Startup().statusBarWindow = bar;
  SendMessageA(window_, WM_SIZE, SIZE_RESTORED, MAKELPARAM(320, 240));
  // Cleared before the bar is destroyed, so no later resize is passed to a dead window.
  Startup().statusBarWindow = nullptr;
  EXPECT_EQ(g_barSizes, before + 1);
  // The bar gets the main window's own size value: width in the low word, height in the high one,
  // here 240 * 65536 + 320 = 15728960.
  EXPECT_EQ(g_barLastSize, MAKELPARAM(320, 240));
  DestroyWindow(bar);
}

TEST_F(Shutdown, TheDebuggersQuitAndTheHitTest) {
  POINT inside = {50, 40};
  // WM_NCHITTEST carries screen coordinates, so the client point is converted first.
  ClientToScreen(window_, &inside);
  EXPECT_EQ(SendMessageA(window_, WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y)), HTCLIENT);
  EXPECT_EQ(SendMessageA(window_, WM_TIMER, SHELL_STARTUP_TIMER, 0), 0);
  EXPECT_TRUE(g_log.empty());
  SendMessageA(window_, MSG_DEBUGGER_QUIT, 0, 0);
  EXPECT_EQ(g_log, (std::vector<std::string>{"settings", "execOut", "freeObjects", "screen", "quit 0", "end 0"}));
}

}  // namespace
