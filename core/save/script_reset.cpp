// ResetScriptState and ExecOut in their fixed orders, and the restart-object name.
#include "core/save/script_reset.h"

#include <stdio.h>

#include "core/calls/calls.h"
#include "core/events/events.h"
#include "core/interp/interp_hooks.h"
#include "core/interp/script_thread.h"
#include "core/interp/script_vars.h"
#include "core/marks/read_marks.h"
#include "core/save/save_file.h"
#include "core/save/system_file.h"
#include "core/skip/skip_modes.h"
#include "core/util/sjis.h"

// Brings the script side to a clean start before a run and takes it down at exit, calling the
// steps of other parts through a table of function pointers. ResetScriptState clears state first
// and builds the new main thread near the end, while ExecOut writes its files before it frees the
// tables they come from. The restart name is kept apart and survives a reset.
static void Nothing() {}
static void NoLabel(const char *) {}

// Every entry starts as a function that does nothing, because the callers below do not test for
// null.
static ResetSteps g_steps = {Nothing, Nothing, Nothing, Nothing, Nothing, Nothing,
                             Nothing, Nothing, Nothing, Nothing, NoLabel};
ResetSteps &ResetStepsRecord() { return g_steps; }

static char g_restart[260];

// A null name has the same effect as clearing.
void SetRestartObject(const char *name) { SjisCopy(g_restart, sizeof g_restart, name ? name : ""); }
const char *RestartObject() { return g_restart; }
void ClearRestartObject() { g_restart[0] = 0; }

void ResetScriptState() {
  g_steps.clearSystemCommands();
  ClearSaveFlags();
  LoadReadMarks();  // once per process
  g_steps.resetInput();
  g_steps.resetScreenShift();
  ClearSkipFlags();
  g_steps.resetSound();
  g_steps.resetSprites();
  PurgeEvents();
  g_steps.resetText();
  ForExec();
  ReadSystemFile();  // once per process
  VarTableReleaseAll(&GlobalTable());
  ResetSnapshot();
  // The old threads go before the new main thread is made; the other way round it would be freed
  // with them.
  FreeAllThreads();
  ScriptThread *main = NewScriptThread(0);
  if (main) {
    SwitchThread(main);
    SetCurrentFrame(&main->frames[0]);
  }
  SaveLinksRecord().refreshMenuState();
}

void ExecOut() {
  SaveReadMarks();
  // Must come before EternalTable is freed below, since the file is built from that table.
  WriteSystemFile();
  g_steps.saveGlyphCache();
  g_steps.stopAllSound();
  g_steps.setTitleText("thumbnail");
  SetSnapshotThumbnail(nullptr, 0, 0);
  g_steps.setTitleText("eternal");
  VarTableFree(&EternalTable());
  g_steps.setTitleText("global");
  VarTable &globals = GlobalTable();
  char label[96];
  for (int32_t k = 0; k < globals.count; ++k) {
    // The longest label takes 48 characters and a zero, well within 96. On a 64-bit build only the
    // low half of the address is shown.
    snprintf(label, sizeof label, "global_Item_free : %x / type : %d", unsigned(uintptr_t(globals.items)),
             int(globals.items[k].type));
    g_steps.setTitleText(label);
    ReleaseValue(&globals.items[k]);
    // Leaves no released pointer in the table for VarTableFree to meet.
    globals.items[k] = MakeIntItem(0);
  }
  snprintf(label, sizeof label, "global_free : %x", unsigned(uintptr_t(globals.items)));
  g_steps.setTitleText(label);
  VarTableFree(&globals);
  g_steps.setTitleText("save_global");
  g_steps.setTitleText("save_threadglobal");
  g_steps.setTitleText("save_local");
  FreeSnapshot();
  g_steps.setTitleText("DORVAK");
  FreeAllThreads();
  g_steps.setTitleText("ReleaseSpriteAll");
  g_steps.releaseSpriteAll();
  g_steps.setTitleText("ReleaseEventAll");
  ReleaseEventAll();
  g_steps.setTitleText("FreeDorList");
  FreeThreadSnapshot();
  g_steps.setTitleText("RemoveFont");
  g_steps.removeFont();
  g_steps.setTitleText("ForExec");
  ForExec();
  g_steps.setTitleText("ExecOut - END");
}

void InstallScriptStateHooks() {
  Hooks().program.setRestartObject = SetRestartObject;
  Hooks().program.execOut = ExecOut;
}
