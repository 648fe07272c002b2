// The script-state reset and the shutdown as the engine program wires them: every
// step of the other parts runs in its place in the order and does its part's work
// (input enabled, the screen shift back to 0, the pending text and console flag gone,
// the thumbnail freed at shutdown).
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "core/save/save_file.h"
#include "core/save/script_reset.h"
#include "graphics/presentation.h"
#include "graphics/text_state.h"
#include "shell/input_state.h"
#include "shell/program_parts.h"

namespace {

ResetSteps g_real;
std::vector<std::string> g_log;

std::string Shift() {
  return std::to_string(Presentation().shiftX) + "," + std::to_string(Presentation().shiftY);
}

// Each step of the engine's table runs, then the recorder notes its name and what
// the step was to change.
void Record() {
  ResetSteps &s = ResetStepsRecord();
  g_real = s;
  s.clearSystemCommands = [] { g_real.clearSystemCommands(); g_log.push_back("clearSystemCommands"); };
  s.resetInput = [] {
    g_real.resetInput();
    g_log.push_back(std::string("resetInput:") + (Input().inputDisabled ? "disabled" : "enabled"));
  };
  s.resetScreenShift = [] { g_real.resetScreenShift(); g_log.push_back("resetScreenShift:" + Shift()); };
  s.resetSound = [] { g_real.resetSound(); g_log.push_back("resetSound"); };
  s.resetSprites = [] { g_real.resetSprites(); g_log.push_back("resetSprites"); };
  s.resetText = [] {
    g_real.resetText();
    g_log.push_back(std::string("resetText:") + (PendingText() ? "pending" : "none") + (Text().consoleOn ? ",on" : ",off"));
  };
  s.saveGlyphCache = [] { g_real.saveGlyphCache(); g_log.push_back("saveGlyphCache"); };
  s.stopAllSound = [] { g_real.stopAllSound(); g_log.push_back("stopAllSound"); };
  s.releaseSpriteAll = [] { g_real.releaseSpriteAll(); g_log.push_back("releaseSpriteAll"); };
  s.removeFont = [] { g_real.removeFont(); g_log.push_back("removeFont"); };
  s.setTitleText = [](const char *label) {
    g_real.setTitleText(label);
    if (strncmp(label, "global", 6) != 0 || strcmp(label, "global") == 0) g_log.push_back(label);
  };
}

TEST(EngineReset, StepsRunInOrderAndDoTheirPartsWork) {
  StartEngine();
  Record();
  Input().inputDisabled = 1;
  SetScreenShift(5, 7);
  Text().consoleOn = 1;
  SetPendingText("left over");
  ResetScriptState();
  const std::vector<std::string> reset = {"clearSystemCommands", "resetInput:enabled", "resetScreenShift:0,0",
                                          "resetSound",          "resetSprites",       "resetText:none,off"};
  EXPECT_EQ(g_log, reset);

  const uint8_t pixels[2 * 2 * 3] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  SetSnapshotThumbnail(pixels, 2, 2);
  g_log.clear();
  ExecOut();
  const std::vector<std::string> shutdown = {
      "saveGlyphCache", "stopAllSound", "thumbnail", "eternal", "global", "save_global", "save_threadglobal",
      "save_local", "DORVAK", "ReleaseSpriteAll", "releaseSpriteAll", "ReleaseEventAll", "FreeDorList",
      "RemoveFont", "removeFont", "ForExec", "ExecOut - END"};
  EXPECT_EQ(g_log, shutdown);
  int32_t w = -1, h = -1;
  EXPECT_EQ(SnapshotThumbnail(&w, &h), nullptr);
  EXPECT_EQ(w, 0);
  ResetStepsRecord() = g_real;
}

}  // namespace
