// The diagnostic boxes through the box seam: the flags, text and result of every
// dialog_* variant in both modes, the order of the skip and sprite steps around the
// box, debugout_dialog's trace on the clipboard, the mode queries, and the opening of
// the log through the shell seam.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "core/builtins/builtins.h"
#include "core/config/registry.h"
#include "core/interp/debug_log.h"
#include "core/interp/diag_mode.h"
#include "core/interp/interp_hooks.h"
#include "core/platform/msgbox.h"
#include "core/platform/shell_open.h"
#include "tests/core/interp_support/interp_env.h"
#include "tests/support/box_script.h"
#include "tests/support/test_files.h"

namespace {

std::vector<std::string> g_steps;  // skip and sprite steps, each with the boxes shown before it

void Step(const char *what) { g_steps.push_back(std::string(what) + "@" + std::to_string(BoxScriptLog().size())); }
void SkipMode(int mode) { Step(mode == 0 ? "skip off" : "skip on"); }
void Sprites() { Step("sprites"); }
int NoFrame(int) { return 0; }  // the loop composes nothing, so every sprite step is a box's

std::string ClipboardText() {
  std::string out = "<none>";
  if (!OpenClipboard(nullptr)) return out;
  if (HANDLE h = GetClipboardData(CF_TEXT)) {
    if (const char *p = static_cast<const char *>(GlobalLock(h))) {
      out = p;
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  return out;
}

class Diagnostics : public InterpTest {
 protected:
  void SetUp() override {
    InterpTest::SetUp();
    RegisterDiagnosticBuiltins();
    Hooks().skip.setSkipMode = SkipMode;
    Hooks().frame.updateSprites = Sprites;
    Hooks().frame.frameLimiterTick = NoFrame;
    g_steps.clear();
    SetDebugLogFolder("");
    remove(DebugLogPath());
  }
  int32_t Run(const std::string &name, const char *answer = nullptr) {
    BoxScriptClear();
    BoxScriptSetAnswers(answer);
    g_steps.clear();
    StartAt(0, "DIAG", ("$" + name + "@GLOBAL").c_str());
    RunAll(10);
    return IntVar("@r@GLOBAL");
  }
};

struct Variant {
  const char *name;
  UINT type;            // the box's flags
  const char *confirm;  // the answer that gives 1 (null: OK alone, always 0)
  const char *decline;
};

const Variant kVariants[] = {
    {"dialog_ok", MB_OK, nullptr, nullptr},
    {"dialog_okcancel", MB_OKCANCEL, "ok", "cancel"},
    {"dialog_yesno", MB_YESNO, "yes", "no"},
    {"dialog_retrycancel", MB_RETRYCANCEL, "retry", "cancel"},
    {"dialog_warning_ok", MB_OK | MB_ICONWARNING, nullptr, nullptr},
    {"dialog_warning_okcancel", MB_OKCANCEL | MB_ICONWARNING, "ok", "cancel"},
    {"dialog_warning_yesno", MB_YESNO | MB_ICONWARNING, "yes", "no"},
    {"dialog_warning_retrycancel", MB_RETRYCANCEL | MB_ICONQUESTION, "retry", "cancel"},
    {"dialog_ask_ok", MB_OK | MB_ICONQUESTION, nullptr, nullptr},
    {"dialog_ask_okcancel", MB_OKCANCEL | MB_ICONQUESTION, "ok", "cancel"},
    {"dialog_ask_yesno", MB_YESNO | MB_ICONQUESTION, "yes", "no"},
    {"dialog_ask_retrycancel", MB_RETRYCANCEL | MB_ICONQUESTION, "retry", "cancel"},
    {"dialog_error_ok", MB_OK | MB_ICONERROR, nullptr, nullptr},
    {"dialog_error_okcancel", MB_OKCANCEL | MB_ICONERROR, "ok", "cancel"},
    {"dialog_error_yesno", MB_YESNO | MB_ICONERROR, "yes", "no"},
    {"dialog_error_retrycancel", MB_RETRYCANCEL | MB_ICONERROR, "retry", "cancel"},
};

const char kArgsText[] = "1 a%sb 2.500000 ";  // "%s" from the script is shown as it stands
const char kTrace[] = "1 a%sb 2.500000 \ndiag.dvs(5)\n-------------------";

TEST_F(Diagnostics, EveryDialogInDevelopmentMode) {
  for (const Variant &v : kVariants) {
    SCOPED_TRACE(v.name);
    bool error = (v.type & MB_ICONMASK) == MB_ICONERROR;
    for (int confirmed = 1; confirmed >= 0; --confirmed) {
      if (!v.confirm && !confirmed) continue;
      remove(DebugLogPath());
      int32_t r = Run(v.name, v.confirm ? (confirmed ? v.confirm : v.decline) : "ok");
      EXPECT_EQ(r, v.confirm ? confirmed : 0);
      ASSERT_EQ(BoxScriptLog().size(), 1u);
      const BoxLogEntry &box = BoxScriptLog()[0];
      EXPECT_EQ(box.type, v.type);  // owned by the main window, not topmost
      EXPECT_EQ(box.text, kArgsText);
      std::vector<std::string> steps = {"skip off@0", "sprites@0"};
      if (error) steps.push_back("skip off@1");
      EXPECT_EQ(g_steps, steps);
      // The error flavours write the trace to the log first.
      std::string log = ReadWholeFile(DebugLogPath());
      EXPECT_EQ(log.find("diag.dvs(5)") != std::string::npos, error) << log;
    }
  }
  EXPECT_EQ(Run("empty"), 0);
  ASSERT_EQ(BoxScriptLog().size(), 1u);
  EXPECT_EQ(BoxScriptLog()[0].text, "");
}

TEST_F(Diagnostics, ProductModeAnswersErrorDialogsAtOnce) {
  ForceDiagMode(1);
  for (const Variant &v : kVariants) {
    SCOPED_TRACE(v.name);
    bool error = (v.type & MB_ICONMASK) == MB_ICONERROR;
    int32_t r = Run(v.name, v.confirm ? v.decline : "ok");
    if (error) {
      EXPECT_EQ(r, v.confirm ? 1 : 0);
      EXPECT_EQ(BoxScriptLog().size(), 0u);
      EXPECT_TRUE(g_steps.empty());
    } else {
      EXPECT_EQ(r, 0);
      ASSERT_EQ(BoxScriptLog().size(), 1u);
      EXPECT_EQ(BoxScriptLog()[0].type, v.type);
      EXPECT_EQ(BoxScriptLog()[0].text, kArgsText);
    }
  }
  EXPECT_FALSE(FileExistsAt(DebugLogPath()));
}

TEST_F(Diagnostics, DebugoutDialogShowsTheTraceAndPutsItOnTheClipboard) {
  EXPECT_EQ(Run("debugout_dialog"), 0);
  ASSERT_EQ(BoxScriptLog().size(), 1u);
  EXPECT_EQ(BoxScriptLog()[0].type, UINT(MB_OK | MB_ICONERROR));
  EXPECT_EQ(BoxScriptLog()[0].text, kTrace);
  EXPECT_EQ(ClipboardText(), kTrace);
  EXPECT_TRUE(g_steps.empty());  // shown directly, without the dialog steps
  EXPECT_NE(ReadWholeFile(DebugLogPath()).find("diag.dvs(5)"), std::string::npos);
  // The trace is where the next error box's text is appended.
  ErrorBox("%s", "next");
  EXPECT_EQ(ClipboardText(), std::string(kTrace) + "next");

  ForceDiagMode(1);
  EXPECT_EQ(Run("debugout_dialog"), 0);
  ASSERT_EQ(BoxScriptLog().size(), 1u);
  EXPECT_EQ(BoxScriptLog()[0].text, "");
  EXPECT_EQ(ClipboardText(), "");
}

TEST_F(Diagnostics, ModeQueriesReadTheDeveloperOptionsInDevelopmentModeOnly) {
  const char *names[] = {"@is_debug_mode@GLOBAL", "@is_report_no_voice@GLOBAL", "@is_report_no_pic@GLOBAL",
                         "@is_log_no_voice@GLOBAL", "@is_log_no_pic@GLOBAL"};
  struct {
    int product;
    int32_t options[4];  // report voice, report picture, log voice, log picture
    int32_t expected[5];
  } rows[] = {{0, {1, 0, 0, 1}, {1, 1, 0, 0, 1}}, {0, {0, 1, 1, 0}, {1, 0, 1, 1, 0}}, {1, {1, 1, 1, 1}, {0, 0, 0, 0, 0}}};
  for (const auto &row : rows) {
    ForceDiagMode(row.product);
    SetDeveloperOptions(row.options[0], row.options[1], row.options[2], row.options[3], 0, 0);
    Run("modes");
    for (int k = 0; k < 5; ++k) EXPECT_EQ(IntVar(names[k]), row.expected[k]) << names[k] << " product " << row.product;
  }
  SetDeveloperOptions(0, 0, 1, 1, 1, 0);
}

std::vector<std::string> g_opened;
int RecordOpen(const char *verb, const char *target) {
  g_opened.push_back(std::string(verb) + " " + target);
  return 1;
}
void RecordBoxHook() { g_opened.push_back("box hook"); }

TEST_F(Diagnostics, OpeningTheLogLeavesFullScreenAndAsksTheShell) {
  SetShellOpener(RecordOpen);
  SetMessageBoxHook(RecordBoxHook);
  SetDebugLogFolder("C:\\game\\data");
  OpenDebugOutLog();
  EXPECT_EQ(g_opened, (std::vector<std::string>{"box hook", "open C:\\game\\data\\debugout.log"}));
  SetShellOpener(nullptr);
  SetMessageBoxHook(nullptr);
}

}  // namespace
