// The end of the start-up: the user paths handed to the parts that write files, the
// second fast-read pass, the user settings, the picture cache budget, the front
// buffer and the first reset, then the initialisation run of the start object.
#include "core/config/config_keys.h"
#include "core/events/events.h"
#include "core/interp/debug_log.h"
#include "core/interp/diag_mode.h"
#include "core/interp/interp_loop.h"
#include "core/interp/script_object.h"
#include "core/interp/script_thread.h"
#include "core/marks/read_marks.h"
#include "core/platform/msgbox.h"
#include "core/save/save_host.h"
#include "core/save/script_reset.h"
#include "core/util/crc.h"
#include "core/util/sjis.h"
#include "graphics/display_modes.h"
#include "graphics/font_host.h"
#include "graphics/page.h"
#include "graphics/picture_cache.h"
#include "graphics/presentation.h"
#include "graphics/presentation_seam.h"
#include "graphics/sprite.h"
#include "shell/engine_run.h"
#include "shell/startup_fastread.h"
#include "shell/startup_state.h"
#include "shell/startup_steps.h"
#include "shell/unbuilt_parts.h"
#include "shell/user_paths.h"

UnbuiltParts &Unbuilt() {
  static UnbuiltParts parts;
  return parts;
}

static void FontUserPathEntry(const char *name, char *out) { MakeUserPathInto(name, out, USER_FOLDER_BYTES); }
static void SaveUserPathEntry(const char *relative, char *out) { MakeUserPathInto(relative, out, SAVE_PATH_BYTES); }
// Text without a page of its own goes to the page the window shows.
static int32_t FontFrontBufferEntry() {
  PageRecord *page = GetFrontBuffer();
  return page ? page->handle : 0;
}

void StartupHosts() {
  FontHooks().makeUserPath = FontUserPathEntry;
  FontHooks().frontBuffer = FontFrontBufferEntry;
  SaveHostRecord().userPath = SaveUserPathEntry;
  SetReadMarksFolder(UserDataFolder());
  SetDebugLogFolder(UserDataFolder());
}

// Development: the fast-read file's editor line, unless the registry named an editor.
static void FastReadSecondPass() {
  StartupState &s = Startup();
  if (s.editorCommand[0]) return;
  ReadFastReadLine(FAST_READ_EDITOR_LINE, s.editorCommand, sizeof s.editorCommand);
}

int StartupInitRun() {
  if (!IsProductMode()) FastReadSecondPass();
  Unbuilt().loadUserSettings();
  SetPictureCacheBudgetFromMemory();
  const StartupState &s = Startup();
  PageRecord *front = CreatePage24Clear(s.clientWidth, s.clientHeight, 1);
  SetStartFrontBuffer(front);
  SetFrontBuffer(front);
  ReapplyScreenMode();
  ResetScriptState();

  ObjRecord *start = DorvakObj("start");
  // The lookup that shows no box of its own: a missing function gets the one below.
  uint8_t *init = start ? LookupFunction(Crc32String("$init@GLOBAL"), start->block) : nullptr;
  if (!init) {
    ErrorBox("[start.dsv]に $init@GLOBAL 関数がありません");
    RunShutdownChain(SHUTDOWN_DRIVER_END);
    return 0;
  }
  SetFrameCode(CurrentFrame(), init);
  SetEventLock(1);
  RunScripts();
  // What the initialisation made survives every later reset.
  KeepAllSprites();
  KeepAllPages();
  MarkEventsPermanent();
  SetEventLock(0);
  if (!IsIgnoreScreenMode() && IsSaveScreenpos()) ChangeScreenMode(s.startFullScreen);
  return 1;
}
