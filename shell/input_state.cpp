// The input state's logic: key map, presses and releases, snapshot and queries.
#include "shell/input_state.h"

#include <string.h>

#include "core/interp/script_clock.h"
#include "core/skip/skip_modes.h"

// Turns key and button events into down flags and press times, indexed by virtual key below 128
// and by logical code from 128 up. InputKeyDown and InputKeyUp run the skip-mode effects first,
// then offer each map bit to SetLogicalKey, which also serves callers without a key. Events write
// only the live arrays. SnapshotInput copies them, and KeyHeld and KeyPressedRecently answer from
// the copy, so a new event shows only after the next snapshot.
enum {
  VK_TAB_KEY = 0x09,
  VK_SHIFT_KEY = 0x10,
  VK_CONTROL_KEY = 0x11,
  VK_CAPS_KEY = 0x14,
  VK_SPACE_KEY = 0x20,
};

static InputState g_input;

InputState &Input() { return g_input; }

static int EnvZero() { return 0; }
static void EnvNothing() {}
static const InputEnv kDefaultEnv = {EnvZero, EnvZero, EnvNothing};
static const InputEnv *g_env = &kDefaultEnv;

// The pointer is kept, not the contents, so the record must outlive its use here.
void SetInputEnv(const InputEnv *env) { g_env = env ? env : &kDefaultEnv; }

// Bit 0x001 raises the key itself and the other bits raise the codes in kMapOrder: Enter, 0x003,
// raises 13 and CODE_DECIDE. Bit 0x200 has no entry there, so those keys raise nothing.
static void InitKeyMap(uint16_t *map) {
  memset(map, 0, 256 * sizeof *map);
  static const uint8_t plain[] = {0x05, 0x09, 0x0C, 0x17, 0x21, 0x22, 0x24, 0x2F, 0x40,
                                  0x59, 0x61, 0x63, 0x65, 0x67, 0x69, 0x90, 0x91};
  for (uint8_t vk : plain) map[vk] = 0x001;
  for (int vk = 0x30; vk <= 0x38; ++vk) map[vk] = 0x001;
  for (int vk = 0x41; vk <= 0x57; ++vk) map[vk] = 0x001;
  for (int vk = 0x6A; vk <= 0x6F; ++vk) map[vk] = 0x001;
  map[0x0D] = map[0x20] = map[0x58] = 0x003;
  map[0x1B] = map[0x23] = map[0x2D] = map[0x2E] = map[0x5A] = map[0x60] = 0x005;
  map[0x10] = map[0x11] = map[0x14] = 0x081;
  map[0x26] = map[0x68] = 0x009;
  map[0x28] = map[0x62] = 0x011;
  map[0x27] = map[0x64] = 0x021;
  map[0x25] = map[0x66] = 0x041;
  for (int vk = 0x70; vk <= 0x87; ++vk) map[vk] = 0x200;
}

// The key map is built on the first call only, so a Space role set after that survives later
// resets, while one set earlier is overwritten. The disabled flag and click suppression are left
// as they are.
void ResetInputState() {
  InputState &s = g_input;
  memset(s.down, 0, sizeof s.down);
  memset(s.pressTime, 0, sizeof s.pressTime);
  memset(s.snapDown, 0, sizeof s.snapDown);
  memset(s.snapPressTime, 0, sizeof s.snapPressTime);
  s.keyboardCaptured = 0;
  static int mapped;
  if (!mapped) {
    mapped = 1;
    InitKeyMap(s.keyMap);
    s.mouseActive = 1;
  }
}

void SetSpaceKeyRole(int role) { g_input.keyMap[VK_SPACE_KEY] = role == 1 ? 0x101 : 0x003; }

static uint32_t Now() { return uint32_t(GetFrameTime()); }

static uint32_t Distance(uint32_t a, uint32_t b) {
  int32_t d = TimeDiff(int32_t(a), int32_t(b));
  // Negating as unsigned keeps the most negative difference from overflowing.
  return d < 0 ? uint32_t(0) - uint32_t(d) : uint32_t(d);
}

int IsInputDisabled() { return g_input.inputDisabled && !g_env->dispatchingSystemCommand(); }

void SnapshotInput() {
  InputState &s = g_input;
  if (g_env->dispatchingSystemCommand() || !s.inputDisabled) {
    memcpy(s.snapDown, s.down, sizeof s.down);
    memcpy(s.snapPressTime, s.pressTime, sizeof s.pressTime);
    s.snapMouseX = s.mouseX;
    s.snapMouseY = s.mouseY;
    s.snapCaps = g_env->capsLockOn() ? 1 : 0;
  } else {
    // The live arrays stay untouched, so a key still down shows again in the first snapshot after
    // input is enabled. The snapshot mouse position keeps its last value.
    memset(s.snapDown, 0, sizeof s.snapDown);
    memset(s.snapPressTime, 0, sizeof s.snapPressTime);
    s.snapCaps = 0;
  }
}

static int ValidCode(int code) { return code >= 0 && code < 256; }

uint32_t KeyPressedRecently(int code) {
  if (IsInputDisabled() || !ValidCode(code)) return 0;
  uint32_t t = g_input.snapPressTime[code];
  // The press read is consumed; one that arrived after the snapshot (messages pumped
  // inside a pass) is newer and stays for the next snapshot.
  if (g_input.pressTime[code] == t) g_input.pressTime[code] = 0;
  // Stamped at 1000, a press is reported at 1059 but not at 1060. The snapshot copy stays, so
  // asking again before the next snapshot still finds it.
  return t && Distance(Now(), t) < 60 ? t : 0;
}

int KeyHeld(int code) {
  if (IsInputDisabled() || !ValidCode(code)) return 0;
  if (g_input.snapDown[code]) return 1;
  uint32_t t = g_input.snapPressTime[code];
  // A tap released before the snapshot still counts as held for a short while.
  return t && Distance(Now(), t) < 15 ? 1 : 0;
}

int IsCapsSkip() { return g_input.capsMode == 0 ? g_input.snapCaps : 0; }
int IsCapsAuto() { return g_input.capsMode == 1 ? g_input.snapCaps : 0; }

// After arming with count 3, three matching clicks are swallowed, each less than 350 after the
// click before it, and the third clears the mask. A later or non-matching click passes and disarms
// at once. Passed clicks are timed too, so the first gap may start before arming.
int SuppressRepeatClick(int bit) {
  InputState &s = g_input;
  uint32_t now = Now();
  if ((s.suppressMask & bit) && Distance(now, uint32_t(s.lastClickTime)) < 350) {
    s.lastClickTime = int32_t(now);
    if (s.suppressCount-- <= 1) s.suppressMask = 0;
    return 1;
  }
  s.lastClickTime = int32_t(now);
  s.suppressMask = 0;
  return 0;
}

void ArmClickSuppression(int mask) {
  g_input.suppressMask = mask;
  g_input.suppressCount = 3;
}

static int FilterBit(int code) {
  return code == CODE_DECIDE ? 1 : code == CODE_CANCEL ? 2 : code == CODE_SKIP ? 4 : 0;
}

// A press stamps the frame time; a pass at frame time 0 stamps 1, since 0 means no press.
static uint32_t Stamp() {
  uint32_t now = Now();
  return now ? now : 1;
}

static void Press(int code) {
  g_input.keyEvents++;
  g_input.down[code] = 1;
  g_input.pressTime[code] = Stamp();
}

int SetLogicalKey(int vk, int code, int bit, int press) {
  if (!ValidCode(code)) return 0;
  // A negative vk, as mouse buttons pass, skips the map check.
  if (vk >= 0 && (vk >= 256 || !(g_input.keyMap[vk] & bit))) return 0;
  if (!press) {
    // The press time stays, so a quick tap can still be read after its release.
    g_input.down[code] = 0;
    return 0;
  }
  // This precedes the filter, so even a swallowed click ends a skip that is not sticky.
  if ((code == CODE_DECIDE || code == CODE_CANCEL) && !IsStickySkip()) SetSkipMode(0);
  int filter = FilterBit(code);
  if (filter && SuppressRepeatClick(filter)) return 0;
  Press(code);
  return 1;
}

void SynthesizeSkipPress() {
  if (SuppressRepeatClick(4)) return;
  g_input.keyEvents++;
  // No down flag is set, because no release will follow to clear it.
  g_input.pressTime[CODE_SKIP] = Stamp();
}

// Map bits with their codes in the order a key raises them; 0 is the key itself.
static const struct { int bit, code; } kMapOrder[] = {
    {0x001, 0},           {0x002, CODE_DECIDE}, {0x004, CODE_CANCEL}, {0x080, CODE_SKIP},
    {0x008, CODE_UP},     {0x010, CODE_DOWN},   {0x020, CODE_RIGHT},  {0x040, CODE_LEFT},
    {0x100, CODE_SPACE2},
};

static void SkipKeyDown(int vk) {
  InputState &s = g_input;
  if (vk == VK_SHIFT_KEY) {
    if (g_env->capsLockOn() && !IsInputDisabled()) return;
    // Read before SetSkipMode changes the mode, and or-ed so that auto-repeated key downs cannot
    // erase the first answer.
    s.autoWasOn |= IsCapsAutoOrAuto();
    if (!IsStickySkip()) SetSkipMode(2);
  } else if (vk == VK_CONTROL_KEY) {
    s.autoWasOn |= IsCapsAutoOrAuto();
    if (!IsStickySkip()) SetSkipMode(s.ctrlKeyDef ? 1 : 4);
  } else if (vk == VK_CAPS_KEY) {
    s.autoWasOn |= IsCapsAutoOrAuto();
    if (!IsStickySkip()) SetSkipMode(0);
  }
}

void InputClearPendingCommand() { g_env->clearPendingSystemCommand(); }

static void ClearMouseActiveForLogical(int vk) {
  // Mask 0xFE covers the bits for codes 130 to 136, so a plain letter leaves the mouse active.
  if (g_input.keyMap[vk] & 0xFE) {
    g_input.mouseActive = 0;
    g_env->clearPendingSystemCommand();
  }
}

void InputKeyDown(int vk, int shiftHeld) {
  if (vk < 0 || vk >= 256) return;
  InputState &s = g_input;
  s.lastKey = vk;
  SkipKeyDown(vk);
  ClearMouseActiveForLogical(vk);
  // Capture blocks only the key flags below; the last key and skip mode were already updated.
  if (s.keyboardCaptured) return;
  if (vk == VK_TAB_KEY && (s.keyMap[vk] & 0x001)) {
    Press(shiftHeld ? CODE_SHIFT_TAB : CODE_TAB);
    Press(shiftHeld ? CODE_RIGHT : CODE_LEFT);
  }
  for (const auto &m : kMapOrder) SetLogicalKey(vk, m.code ? m.code : vk, m.bit, 1);
}

void InputKeyUp(int vk) {
  if (vk < 0 || vk >= 256) return;
  InputState &s = g_input;
  if (vk == VK_SHIFT_KEY || vk == VK_CONTROL_KEY) {
    if (!IsStickySkip()) SetSkipMode(s.autoWasOn ? 3 : 0);
    s.autoWasOn = 0;
  } else if (vk == VK_CAPS_KEY) {
    s.autoWasOn |= IsCapsAutoOrAuto();
    if (!IsStickySkip()) SetSkipMode(0);
  }
  if (s.keyMap[vk] & 0xFE) s.mouseActive = 0;
  if (s.keyboardCaptured) return;
  if (vk == VK_TAB_KEY && (s.keyMap[vk] & 0x001)) {
    // All four are cleared because Shift may have changed since Tab went down.
    s.down[CODE_TAB] = s.down[CODE_SHIFT_TAB] = s.down[CODE_RIGHT] = s.down[CODE_LEFT] = 0;
  }
  for (const auto &m : kMapOrder) SetLogicalKey(vk, m.code ? m.code : vk, m.bit, 0);
}

void InputFocusChange() { memset(g_input.down, 0, sizeof g_input.down); }

void InputWheel(int delta) {
  if (delta > 0) g_input.pressTime[33] = Stamp();
  if (delta < 0) g_input.pressTime[34] = Stamp();
}

int TakeLastKey() {
  int vk = g_input.lastKey;
  g_input.lastKey = 0;
  return vk;
}

void ClearLastKey() { g_input.lastKey = 0; }
int GetMouseActive() { return g_input.mouseActive; }
void SetMouseActive(int active) { g_input.mouseActive = active; }
