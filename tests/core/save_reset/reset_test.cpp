// The script-state reset and the shutdown: their steps in order through recording
// fakes, what each leaves behind (a new main thread, no globals, eternals kept, the
// system file read once and written at shutdown), and the restart-object name.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "core/interp/interp_hooks.h"
#include "core/interp/script_thread.h"
#include "core/save/save_file.h"
#include "core/save/save_host.h"
#include "core/save/script_reset.h"
#include "core/save/system_file.h"
#include "core/util/crc.h"
#include "tests/core/interp_support/interp_env.h"
#include "tests/support/test_files.h"

namespace {

// The recorders append here in call order. SetUp empties it, and a test that makes a second call
// it cares about empties it again first.
std::vector<std::string> g_steps;

// g_steps has namespace scope, so the lambda needs no capture and can convert to a plain function
// pointer.
#define RECORDER(name) [] { g_steps.push_back(name); }

class ScriptState : public InterpTest {
 protected:
  void SetUp() override {
    InterpTest::SetUp();
    // With the earlier read forgotten and the file removed two lines below, the first reset of a
    // test finds no saved eternals on disk.
    ForgetSystemFile();
    SaveHostRecord().loadSaveDisabled = [] { return int32_t(0); };
    remove("savedata/dorvak_system.dss");
    ResetSteps &s = ResetStepsRecord();
    // The real steps are copied before the first one is replaced, so that TearDown can put them
    // all back.
    saved_ = s;
    s.clearSystemCommands = RECORDER("clearSystemCommands");
    s.resetInput = RECORDER("resetInput");
    s.resetScreenShift = RECORDER("resetScreenShift");
    s.resetSound = RECORDER("resetSound");
    s.resetSprites = RECORDER("resetSprites");
    s.resetText = RECORDER("resetText");
    s.saveGlyphCache = RECORDER("saveGlyphCache");
    s.stopAllSound = RECORDER("stopAllSound");
    s.releaseSpriteAll = RECORDER("releaseSpriteAll");
    s.removeFont = RECORDER("removeFont");
    // Title labels go into the same list as the steps, which shows how the two interleave. Labels
    // that begin with one of the two prefixes are cut to that prefix, so whatever follows it does
    // not matter to the expected order.
    s.setTitleText = [](const char *label) {
      if (strncmp(label, "global_Item_free", 16) == 0) g_steps.push_back("global_Item_free");
      else if (strncmp(label, "global_free", 11) == 0) g_steps.push_back("global_free");
      else g_steps.push_back(label);
    };
    g_steps.clear();
  }
  void TearDown() override {
    ResetStepsRecord() = saved_;
    FreeSnapshot();
    // Eternal variables survive a reset, so they are freed here or they would reach the next test.
    VarTableFree(&EternalTable());
    ForgetSystemFile();
    ClearRestartObject();
    InterpTest::TearDown();
  }
  ResetSteps saved_;
};

// The table is created on first use. The variable's own name is its string value, so a test can
// recognise it after a trip through the file.
Item &AddVar(VarTable &t, const char *name) {
  if (!t.items) VarTableCreate(&t, VAR_TABLE_INITIAL);
  Item &it = t.items[VarTableAppend(&t)];
  it.hash = Crc32String(name);
  it.type = TYPE_STRING;
  it.value.s = NewStringFromText(name);
  return it;
}

TEST_F(ScriptState, ResetStepsInOrderAndWhatTheyLeave) {
  ResetScriptState();
  const std::vector<std::string> order = {"clearSystemCommands", "resetInput", "resetScreenShift",
                                          "resetSound", "resetSprites", "resetText"};
  // Title labels would land in this list too, so an exact match also shows that the reset sets no
  // title text.
  EXPECT_EQ(g_steps, order);
  ASSERT_NE(CurrentThread(), nullptr);
  EXPECT_EQ(CurrentThread()->id, 0);
  EXPECT_EQ(CurrentFrame(), &CurrentThread()->frames[0]);
  EXPECT_EQ(ThreadCount(), 1);
  // No file exists at this point: an attempt that finds nothing still counts as the one read.
  EXPECT_TRUE(SystemFileWasRead());

  // A run: globals, an eternal, another thread, flags; the next reset keeps the eternal.
  AddVar(GlobalTable(), "@g$@GLOBAL");
  AddVar(EternalTable(), "#e$@GLOBAL");
  NewScriptThread(-1);
  SaveState().saveAllowed = SaveState().savePointActive = 1;
  MakeFolder("savedata");
  // The file now exists but holds no valid system data. The first reset has already used up the
  // read, so the second must keep the eternal in memory and leave this text alone.
  WriteWholeFile("savedata/dorvak_system.dss", "not read again");
  ResetScriptState();
  EXPECT_EQ(GlobalTable().count, 0);
  EXPECT_EQ(EternalTable().count, 1);
  EXPECT_EQ(ThreadCount(), 1);
  EXPECT_FALSE(SaveState().saveAllowed || SaveState().savePointActive || SaveState().snapshotPresent);
}

TEST_F(ScriptState, ExecOutStepsInOrderAndEverythingFreed) {
  ResetScriptState();
  AddVar(GlobalTable(), "@a$@GLOBAL");
  AddVar(GlobalTable(), "@b$@GLOBAL");
  AddVar(EternalTable(), "#e$@GLOBAL");
  g_steps.clear();
  ExecOut();
  // Names with a capital, such as "ReleaseSpriteAll", are title labels, and "releaseSpriteAll"
  // after it is the step itself. "global_Item_free" comes twice because two globals were added,
  // while "global_free" comes once for the table.
  const std::vector<std::string> order = {
      "saveGlyphCache", "stopAllSound", "thumbnail", "eternal", "global", "global_Item_free",
      "global_Item_free", "global_free", "save_global", "save_threadglobal", "save_local", "DORVAK",
      "ReleaseSpriteAll", "releaseSpriteAll", "ReleaseEventAll", "FreeDorList", "RemoveFont", "removeFont",
      "ForExec", "ExecOut - END"};
  EXPECT_EQ(g_steps, order);
  EXPECT_EQ(ThreadCount(), 0);
  EXPECT_EQ(EternalTable().items, nullptr);
  EXPECT_EQ(LiveObjects(), 0);
  // The eternal variable went to the system file before it was freed.
  ForgetSystemFile();
  // The table is empty and the read mark is gone, so what appears now can only come from the file.
  ReadSystemFile();
  ASSERT_EQ(EternalTable().count, 1);
  EXPECT_STREQ(EternalTable().items[0].value.s->text, "#e$@GLOBAL");
}

TEST_F(ScriptState, RestartObjectName) {
  EXPECT_STREQ(RestartObject(), "");
  InstallScriptStateHooks();
  // The hook and SetRestartObject below store into the same name, which RestartObject returns.
  Hooks().program.setRestartObject("SCENE02");
  EXPECT_STREQ(RestartObject(), "SCENE02");
  const std::string longName(300, 'n');
  SetRestartObject(longName.c_str());
  // A long name is cut, not refused: of 300 characters 259 stay.
  EXPECT_EQ(strlen(RestartObject()), 259u);
}

}  // namespace
