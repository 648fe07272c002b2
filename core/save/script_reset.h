// The script-state reset before every run, the orderly shutdown of the script side
// (ExecOut), and the object that reset_exec names for the next run. The steps that
// belong to other parts (input, screen shift, sound, sprites, text, glyph caches,
// fonts, system commands, the window title) go through ResetSteps, which do nothing
// until their owners fill them.
#pragma once

struct ResetSteps {
  void (*clearSystemCommands)();  // pending, dispatched, menu-change, active menu
  void (*resetInput)();
  void (*resetScreenShift)();
  void (*resetSound)();
  void (*resetSprites)();   // all but the kept ones
  void (*resetText)();
  void (*saveGlyphCache)();  // when glyphs were added
  void (*stopAllSound)();
  void (*releaseSpriteAll)();
  void (*removeFont)();
  void (*setTitleText)(const char *label);  // each shutdown step's label
};
ResetSteps &ResetStepsRecord();

// Clean script state for a run: flags, input, skip, sound, sprites, events, text,
// globals, the snapshot's values and all threads; a new current main thread (id 0).
// The first call also reads the read marks and the system file.
void ResetScriptState();
// The script side's shutdown: read marks and the system file written, the glyph cache
// saved, sound stopped, every value, thread, sprite, event hook and added font freed.
void ExecOut();

void SetRestartObject(const char *name);  // at most 259 bytes of name
const char *RestartObject();              // "" when none was named
void ClearRestartObject();

void InstallScriptStateHooks();  // reset_exec and the shutdown into the interpreter
