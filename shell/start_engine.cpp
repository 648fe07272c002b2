// The engine's composition root: the one table of everything the engine program is
// made of. dorvak.exe and dvrun both start through StartEngine, so the runner sees the
// engine a game sees. A new subsystem piece adds its row here.
#include "core/builtins/builtins.h"
#include "core/calls/calls.h"
#include "core/datafs/datafile_builtins.h"
#include "core/events/events.h"
#include "core/interp/builtin_table.h"
#include "core/interp/interp_hooks.h"
#include "core/marks/read_marks.h"
#include "core/platform/main_window.h"
#include "core/platform/program_variant.h"
#include "core/save/save_file.h"
#include "core/save/script_reset.h"
#include "core/save/system_file.h"
#include "core/skip/skip_modes.h"
#include "graphics/console_builtins.h"
#include "graphics/font_builtins.h"
#include "graphics/font_files.h"
#include "graphics/font_render.h"
#include "graphics/glyph_cache.h"
#include "graphics/history_log.h"
#include "graphics/page_builtins.h"
#include "graphics/page_fill_builtins.h"
#include "graphics/display_hooks.h"
#include "graphics/presentation.h"
#include "graphics/presentation_hooks.h"
#include "graphics/sprite.h"
#include "graphics/sprite_builtins.h"
#include "graphics/text_state.h"
#include "mahjong/mj_builtins.h"
#include "mahjong/mj_vars.h"
#include "shell/click_regions.h"
#include "shell/driver_steps.h"
#include "shell/input_hooks.h"
#include "shell/mouse_gesture_hooks.h"
#include "shell/mouse_gestures.h"
#include "shell/program_parts.h"
#include "sound/stream_engine.h"

static void UseEngineVariant() { SetProgramKind(PROGRAM_ENGINE); }

static void InstallWindowHooks() { Hooks().shell.pumpMessages = PumpMessages; }

// The text part's scene reset: the pending text and its flags, and the staging mask
// (the history log is cleared with the snapshot's).
static void ResetTextForRun() {
  ResetTextState();
  ReleaseTextMask();
}

// The reset and the shutdown reach input, the screen shift, the sound engine, the
// sprites, the text, the glyph cache and the added fonts, and save files carry the
// message history. Every stream is stopped and awaited at each reset and at shutdown
// (the first reset starts the stream thread); the sound built-ins' own slot state has
// no part yet. System commands and the window title keep their empty steps until
// those parts exist.
static void InstallScriptStateSteps() {
  ResetSteps &steps = ResetStepsRecord();
  steps.resetSound = InitDDS;
  steps.stopAllSound = InitDDS;
  steps.resetInput = EnableMouseInput;
  steps.resetScreenShift = ResetScreenShift;
  steps.resetText = ResetTextForRun;
  steps.resetSprites = ResetSprites;
  steps.releaseSpriteAll = ReleaseSpriteAll;
  steps.saveGlyphCache = SaveGlyphCache;
  steps.removeFont = RemoveFont;
  SaveLinksRecord().historyBuffer = MessageLogBuffer;
  InstallScriptStateHooks();
}

static const ProgramPart kEngineParts[] = {
    {"program variant", nullptr, UseEngineVariant},
    {"interpreter", RegisterInlineBuiltins, nullptr},
    {"engine events", RegisterEventBuiltins, InstallEventHooks},
    {"skip and auto modes", RegisterSkipBuiltins, InstallSkipHooks},
    {"object calls and threads", RegisterCallBuiltins, nullptr},
    {"read marks", RegisterReadMarkBuiltins, InstallReadMarkHooks},
    {"numbers", RegisterNumberBuiltins, nullptr},
    {"strings", RegisterStringBuiltins, nullptr},
    {"arrays", RegisterArrayBuiltins, nullptr},
    {"diagnostics", RegisterDiagnosticBuiltins, nullptr},
    {"data files", RegisterDataFileBuiltins, nullptr},
    {"system file and seen table", RegisterSystemFileBuiltins, nullptr},
    {"save files", RegisterSaveBuiltins, nullptr},
    {"script-state reset and shutdown", nullptr, InstallScriptStateSteps},
    {"window", nullptr, InstallWindowHooks},
    {"keyboard and mouse input", RegisterInputBuiltins, InstallInputHooks},
    {"click regions", RegisterClickRegionBuiltins, InstallClickRegionHooks},
    {"mouse gestures and cursor", RegisterMouseGestureBuiltins, InstallMouseGestureHooks},
    {"page fill and copy", RegisterPageFillBuiltins, nullptr},
    {"pages, pictures and transforming copies", RegisterPageBuiltins, nullptr},
    {"sprites", RegisterSpriteBuiltins, InstallSpriteHooks},
    {"presentation", nullptr, InstallPresentationHooks},
    {"display modes and window placement", RegisterDisplayBuiltins, InstallDisplayModeHooks},
    {"fonts and glyph caches", RegisterFontBuiltins, InstallFontHooks},
    {"mahjong", RegisterMahjongBuiltins, InstallMahjongScriptVars},
    {"text commands, message layout and history", RegisterTextBuiltins, InstallTextHooks},
    {"driver loop and shutdown", nullptr, InstallShutdownHooks},
};

void StartEngine() {
  InstallParts(kEngineParts, PROGRAM_PART_COUNT(kEngineParts));
}
