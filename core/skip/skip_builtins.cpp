// The skip and auto built-ins: the mode switches, the choice flags, the status bits
// and the disable counter.
#include "core/builtins/builtin_results.h"
#include "core/interp/builtin_table.h"
#include "core/interp/interp_hooks.h"
#include "core/interp/script_stack.h"
#include "core/skip/skip_modes.h"

// Lets scripts switch the skip and auto modes and read or change their state. The built-ins are
// thin: they pass a mode number to SetSkipMode or touch the shared Skip() record directly, and
// each pushes one int as its answer. The table at the end ties the script names to the functions
// and takes effect through RegisterSkipBuiltins.
enum { VK_CONTROL_KEY = 0x11 };

static int Mode(int mode) {
  SetSkipMode(mode);
  return PushedInt(0);
}

static void RefreshMenus() { Hooks().shell.refreshMenuState(); }

static int IsFastMode(const BuiltinCall &) { return PushedInt(ShouldSkip()); }
static int SetFastMode(const BuiltinCall &) { return Mode(1); }
static int SetFastModeAr(const BuiltinCall &) { return Mode(2); }
static int SetAutoMode(const BuiltinCall &) { return Mode(3); }
static int SetFastModeForce(const BuiltinCall &) { return Mode(4); }
static int ResetFastMode(const BuiltinCall &) { return Mode(0); }
static int IsFastModeSelect(const BuiltinCall &) { return PushedInt(IsStickySkip()); }

static int ResetFastModeSelect(const BuiltinCall &) {
  // Read before the mode changes, so the answer tells whether there was anything to reset.
  int32_t was = IsStickySkip();
  if (was) SetSkipMode(7);
  return PushedInt(was);
}

static int NextselSkip(const BuiltinCall &) {
  // When the flag is off neither the press nor the mode change happens, and the script still gets
  // 0.
  if (IsNextChoiceEnabled()) {
    Hooks().input.synthesizeSkipPress();
    SetSkipMode(6);
  }
  return PushedInt(0);
}

// Sets a choice flag, refreshes the menus and answers the flag's old value.
static int32_t SetChoice(int32_t *flag, int32_t on) {
  int32_t was = *flag;
  *flag = on;
  // Called after the store, so the menus are refreshed with the new flag in place.
  RefreshMenus();
  return was;
}

static int NextselEnable(const BuiltinCall &) {
  SetChoice(&Skip().nextChoice, 1);
  return PushedInt(0);
}
// Disabling answers the old flag, so a script can tell whether it was on; enabling always answers
// 0.
static int NextselDisable(const BuiltinCall &) { return PushedInt(SetChoice(&Skip().nextChoice, 0)); }
static int PrevselEnable(const BuiltinCall &) {
  SetChoice(&Skip().prevChoice, 1);
  return PushedInt(0);
}
static int PrevselDisable(const BuiltinCall &) { return PushedInt(SetChoice(&Skip().prevChoice, 0)); }

static int GetFastStat(const BuiltinCall &) {
  // While the control key is held the answer is 0, whatever the flags say.
  if (Hooks().input.keyHeld(VK_CONTROL_KEY)) return PushedInt(0);
  const SkipState &s = Skip();
  // Forced counts 1, skipRead 2 and autoPlay 4: forced and autoPlay together give 1 + 0 + 4 = 5.
  return PushedInt((s.forced ? 1 : 0) + 2 * (s.skipRead ? 1 : 0) + 4 * (s.autoPlay ? 1 : 0));
}

// The reverse of the packing in GetFastStat: 6 clears forced and sets skipRead and autoPlay.
// Higher bits are ignored. The fields are written directly, without going through SetSkipMode.
static int SetFastStat(const BuiltinCall &c) {
  int32_t bits = ArgInt(c, 0);
  SkipState &s = Skip();
  s.forced = bits & 1;
  s.skipRead = (bits >> 1) & 1;
  s.autoPlay = (bits >> 2) & 1;
  return PushedInt(0);
}

static int AutoModeConfig(const BuiltinCall &c) {
  Skip().autoModeConfig = ArgInt(c, 0);
  return PushedInt(0);
}

static int FastModeConfig(const BuiltinCall &c) {
  SetFastModeAR(ArgInt(c, 0));
  return PushedInt(0);
}

static int FastModeDisable(const BuiltinCall &) {
  // A reference, so the increment below changes the shared state.
  int32_t &count = Skip().disableCount;
  // Only the call that finds the counter at 0 answers 1. Three calls from 0 answer 1, 0, 0 and
  // leave the counter at 3.
  int32_t first = count == 0;
  // Stops at the largest int32 value, since one more would overflow.
  if (count < 0x7FFFFFFF) ++count;
  return PushedInt(first);
}

static int FastModeEnable(const BuiltinCall &) {
  // One call hands over to ResetSkipDisable, however many disables came before; nothing is counted
  // down here.
  ResetSkipDisable();
  return PushedInt(0);
}

static int IsAutoMode(const BuiltinCall &) { return PushedInt(IsCapsAutoOrAuto() ? 1 : 0); }
static int IsReadLine(const BuiltinCall &) { return PushedInt(IsLineRead() ? 1 : 0); }

// The entries with "i" are those whose functions read argument 0 with ArgInt, so the two must be
// changed together.
static constexpr BuiltinEntry kSkipBuiltins[] = {
    BUILTIN("is_fast_mode", "", IsFastMode),
    BUILTIN("set_fast_mode", "", SetFastMode),
    BUILTIN("set_fast_mode_ar", "", SetFastModeAr),
    BUILTIN("set_auto_mode", "", SetAutoMode),
    BUILTIN("set_fast_mode_force", "", SetFastModeForce),
    BUILTIN("reset_fast_mode", "", ResetFastMode),
    BUILTIN("is_fast_mode_select", "", IsFastModeSelect),
    BUILTIN("reset_fast_mode_select", "", ResetFastModeSelect),
    BUILTIN("nextsel_skip", "", NextselSkip),
    BUILTIN("nextsel_enable", "", NextselEnable),
    BUILTIN("nextsel_disable", "", NextselDisable),
    BUILTIN("prevsel_enable", "", PrevselEnable),
    BUILTIN("prevsel_disable", "", PrevselDisable),
    BUILTIN("get_fast_stat", "", GetFastStat),
    BUILTIN("set_fast_stat", "i", SetFastStat),
    BUILTIN("auto_mode_config", "i", AutoModeConfig),
    BUILTIN("fast_mode_config", "i", FastModeConfig),
    BUILTIN("fast_mode_disable", "", FastModeDisable),
    BUILTIN("fast_mode_enable", "", FastModeEnable),
    BUILTIN("is_auto_mode", "", IsAutoMode),
    BUILTIN("is_read_line", "", IsReadLine),
};

// The count comes from the array's size, so a new entry needs no change here.
void RegisterSkipBuiltins() { RegisterBuiltins(kSkipBuiltins, int(sizeof kSkipBuiltins / sizeof *kSkipBuiltins)); }
