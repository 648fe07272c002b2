// The driver loop with the interpreter run replaced by a recorder: which object each
// run starts in, the run-start event's values, the resets and loads between runs, the
// front buffer put back after every run, the restart object used once, and an object
// without an entry point ending the loop.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "core/events/events.h"
#include "core/interp/interp_hooks.h"
#include "core/interp/script_object.h"
#include "core/interp/script_thread.h"
#include "core/save/script_reset.h"
#include "graphics/page.h"
#include "graphics/presentation.h"
#include "graphics/presentation_seam.h"
#include "graphics/sprite.h"
#include "shell/driver_steps.h"
#include "shell/engine_run.h"
#include "tests/core/interp_support/interp_env.h"
#include "tests/support/test_files.h"

namespace {

std::vector<std::string> g_log;
std::vector<int> g_codes;      // what the stand-in runs return, in turn (then 0)
std::vector<int> g_loads;      // what the stand-in loads answer, in turn (then 0)
void (*g_duringRun)(int run);  // acts inside the stand-in run
int g_run;                     // runs so far

void Log(const std::string &s) { g_log.push_back(s); }

// Where the current frame stands: "NAME+offset" from the object's code.
std::string Position() {
  const uint8_t *at = CurrentFrame() ? CurrentFrame()->code : nullptr;
  ObjRecord *o = at ? FindObjectByCode(at) : nullptr;
  if (!o) return "nowhere";
  return std::string(o->name) + "+" + std::to_string(at - o->code);
}

int FakeRun() {
  Log("run " + Position() + (GetFrontBuffer() == StartFrontBuffer() ? "" : " (other front buffer)"));
  if (g_duringRun) g_duringRun(g_run);
  ++g_run;
  if (g_codes.empty()) return 0;
  int code = g_codes.front();
  g_codes.erase(g_codes.begin());
  return code;
}

// A restored save stands at the start of NEXT's code, where no fresh run starts.
int FakeLoad() {
  Log("load");
  int ok = g_loads.empty() ? 0 : g_loads.front();
  if (!g_loads.empty()) g_loads.erase(g_loads.begin());
  if (ok) SetFrameCode(CurrentFrame(), DorvakObj("next")->code);
  return ok;
}

// The three values on top of the stack, the top one last in the text.
int RecordEvent(uint32_t key, int32_t n, int pushResult) {
  const Item *top = &CurrentThread()->stack[CurrentFrame()->sp - 1];
  char text[96];
  snprintf(text, sizeof text, "event %08X %d,'%s',%d", unsigned(key), top[-2].value.i,
           top[-1].type == TYPE_STRING && top[-1].value.s ? top[-1].value.s->text : "?", top[0].value.i);
  Log(text);
  return FireEvent(key, n, pushResult);
}

class DriverLoop : public InterpTest {
 protected:
  void SetUp() override {
    InterpTest::SetUp();
    g_log.clear();
    g_codes.clear();
    g_loads.clear();
    g_duringRun = nullptr;
    g_run = 0;
    savedDriver_ = DriverStepsRecord();
    savedShutdown_ = ShutdownStepsRecord();
    savedReset_ = ResetStepsRecord();
    DriverSteps &d = DriverStepsRecord();
    d.runScripts = FakeRun;
    d.loadSaveFile = FakeLoad;
    d.restoreSoundState = [] { Log("sound"); };
    d.savedTextFlag = [] { return int32_t(7); };
    d.fireEvent = RecordEvent;
    ResetStepsRecord().clearSystemCommands = [] { Log("reset"); };
    Hooks().sound.closeMovieWindow = [] { Log("movie"); };
    ShutdownSteps &s = ShutdownStepsRecord();
    s.execOut = [] { Log("execOut"); };
    s.freeAllObjects = [] { Log("freeObjects"); };
    s.saveSettingsAtExit = [] { Log("settings"); return 0; };
    s.screenPart = [] { Log("screen"); };
    s.postQuit = [](int code) { Log("quit " + std::to_string(code)); };
    s.endProcess = [](int code) { Log("end " + std::to_string(code)); };
    ForgetShutdownForTests();
    front_ = CreatePage24Clear(16, 16, 1);
    SetStartFrontBuffer(front_);
    SetFrontBuffer(front_);
  }
  void TearDown() override {
    DriverStepsRecord() = savedDriver_;
    ShutdownStepsRecord() = savedShutdown_;
    ResetStepsRecord() = savedReset_;
    ClearRestartObject();
    ForgetShutdownForTests();
    SetFrontBuffer(nullptr);
    SetStartFrontBuffer(nullptr);
    ReleasePage(front_, 1);
    InterpTest::TearDown();
  }
  DriverSteps savedDriver_;
  ShutdownSteps savedShutdown_;
  ResetSteps savedReset_;
  PageRecord *front_ = nullptr;
};

const char kFreshEvent[] = "event 38579896 0,'',0";
const char kLoadedEvent[] = "event 38579896 7,'',1";
const std::vector<std::string> kDriverEnd = {"execOut", "freeObjects", "settings", "screen", "quit 0"};

std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(DriverLoop, ReturnCodesDecideEachNextRun) {
  struct Case {
    const char *name;
    std::vector<int> codes, loads;
    std::vector<std::string> log;  // before the driver's end of the chain
  };
  const std::string start = "run START.DVO+8", loaded = "run NEXT.DVO+0";
  const Case cases[] = {
      {"one run, then an unknown code", {}, {}, {"reset", kFreshEvent, start, "movie"}},
      {"the main thread ended: the start object again",
       {5, 5},
       {},
       {"reset", kFreshEvent, start, "movie", "reset", kFreshEvent, start, "movie", "reset", kFreshEvent, start,
        "movie"}},
      {"a load continues from the save with the saved console flag",
       {2},
       {1},
       {"reset", kFreshEvent, start, "movie", "reset", "load", "sound", kLoadedEvent, loaded, "movie"}},
      {"a load that restores nothing starts fresh from the same reset",
       {2},
       {0},
       {"reset", kFreshEvent, start, "movie", "reset", "load", kFreshEvent, start, "movie"}},
      {"loads in a row, then back to the start object",
       {2, 2, 5},
       {1, 1},
       {"reset", kFreshEvent, start, "movie", "reset", "load", "sound", kLoadedEvent, loaded, "movie", "reset",
        "load", "sound", kLoadedEvent, loaded, "movie", "reset", kFreshEvent, start, "movie"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    g_log.clear();
    g_codes = c.codes;
    g_loads = c.loads;
    ForgetShutdownForTests();
    RunDriverLoop();
    EXPECT_EQ(g_log, Then(c.log, kDriverEnd));
  }
}

TEST_F(DriverLoop, TheRunsFrontBufferGivesWayToTheStartOne) {
  static PageRecord *other;
  other = CreatePage24Clear(16, 16, 0);
  g_codes = {5};
  g_duringRun = [](int run) {
    if (run != 0) return;
    MoveFrontBufferReference(GetFrontBuffer(), other);  // as set_frontbuffer does
    SetFrontBuffer(other);
  };
  RunDriverLoop();
  EXPECT_EQ(g_log[2], "run START.DVO+8");
  EXPECT_EQ(g_log[6], "run START.DVO+8");  // not "(other front buffer)"
  EXPECT_EQ(GetFrontBuffer(), front_);
  PageDirtyRecord *r = FindPageDirtyRecord(other);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->refs, 0);  // the front buffer's reference is gone
  ReleasePage(other, 1);
}

TEST_F(DriverLoop, TheRestartObjectIsUsedOnce) {
  g_codes = {5, 5, 5};
  g_duringRun = [](int run) {
    if (run == 0) SetRestartObject("next");
  };
  RunDriverLoop();
  std::vector<std::string> runs;
  for (const std::string &s : g_log)
    if (s.compare(0, 4, "run ") == 0) runs.push_back(s);
  EXPECT_EQ(runs, (std::vector<std::string>{"run START.DVO+8", "run NEXT.DVO+8", "run START.DVO+8",
                                            "run START.DVO+8"}));
  EXPECT_STREQ(RestartObject(), "");
}

TEST_F(DriverLoop, AnObjectWithoutAnEntryPointIsReportedAndEndsTheLoop) {
  g_codes = {5, 5};
  g_duringRun = [](int run) {
    if (run == 0) SetRestartObject("noentry");
  };
  RunDriverLoop();
  EXPECT_EQ(g_log, Then({"reset", kFreshEvent, "run START.DVO+8", "movie", "reset"}, kDriverEnd));
  EXPECT_NE(LastError().find("[noentry]実行関数が設定されていません。"), std::string::npos);
  EXPECT_STREQ(RestartObject(), "");

  // The start object itself without one: reported under its source name.
  const std::string startBytes = ReadWholeFile("START.DVO");
  ASSERT_TRUE(WriteWholeFile("START.DVO", ReadWholeFile("NOENTRY.DVO")));
  SetLooseTime("START.DVO", 2);
  g_log.clear();
  ForgetShutdownForTests();
  RunDriverLoop();
  WriteWholeFile("START.DVO", startBytes);
  EXPECT_EQ(g_log, Then({"reset"}, kDriverEnd));
  EXPECT_NE(LastError().find("[start.dvs]実行関数が設定されていません。"), std::string::npos);
}

}  // namespace
