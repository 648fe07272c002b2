// The input state: live and per-pass snapshot down flags and press times of every
// virtual key and of the logical codes 128 to 147, the key map that turns physical keys
// into logical codes, the repeat-click filter and the skip-mode side effects of Shift,
// Ctrl and Caps Lock. Free of the window system: the window hook feeds it messages.
#pragma once
#include <stdint.h>

enum {
  CODE_TAB = 128,
  CODE_SHIFT_TAB = 129,
  CODE_DECIDE = 130,
  CODE_CANCEL = 131,
  CODE_UP = 132,
  CODE_DOWN = 133,
  CODE_RIGHT = 134,
  CODE_LEFT = 135,
  CODE_SKIP = 136,
  CODE_SPACE2 = 147,
};

struct InputState {
  uint8_t down[256];
  uint32_t pressTime[256];  // frame time of the last press; 0 = none or consumed
  uint8_t snapDown[256];
  uint32_t snapPressTime[256];
  int32_t snapCaps;
  uint16_t keyMap[256];
  int32_t mouseActive;
  int32_t mouseInside;
  int32_t keyboardCaptured;
  int32_t inputDisabled;
  int32_t keyEvents;
  int32_t lastKey;
  int32_t mouseX, mouseY;      // live client position read by queries
  int32_t realX, realY;        // last position reported by the system
  int32_t prevRawX, prevRawY;
  int32_t snapMouseX, snapMouseY;
  int32_t suppressMask, suppressCount, lastClickTime;
  int32_t autoWasOn;
  int32_t capsMode;    // CAPSMODE: 0 Caps Lock latches read-skip, 1 auto play
  int32_t ctrlKeyDef;  // CTRLKEYDEF: Ctrl forces skip of read text only
};

InputState &Input();

// Where the state meets the rest of the engine: the Caps Lock toggle, whether a system
// command is being dispatched, and the pending system command. Defaults answer 0.
struct InputEnv {
  int (*capsLockOn)();
  int (*dispatchingSystemCommand)();
  void (*clearPendingSystemCommand)();
};
void SetInputEnv(const InputEnv *env);  // null restores the defaults
void InputClearPendingCommand();

void ResetInputState();  // down flags, times, snapshot and capture cleared; key map initial
void SetSpaceKeyRole(int role);  // 0: Space decides; 1: Space raises 147

void SnapshotInput();
uint32_t KeyPressedRecently(int code);
int KeyHeld(int code);
int IsInputDisabled();
int IsCapsSkip();
int IsCapsAuto();

int SetLogicalKey(int vk, int code, int bit, int press);
int SuppressRepeatClick(int bit);
void ArmClickSuppression(int mask);
void SynthesizeSkipPress();

// The keyboard side of the window hook. shiftHeld is the Shift state at the message.
void InputKeyDown(int vk, int shiftHeld);
void InputKeyUp(int vk);
void InputFocusChange();  // every live down flag cleared
void InputWheel(int delta);

// The click regions' view of the input: the last key down (taken once), the
// mouse-active flag, and the snapshot mouse position in game coordinates.
int TakeLastKey();  // the virtual key of the last key down, 0 after it was taken
void ClearLastKey();
int GetMouseActive();
void SetMouseActive(int active);
int32_t MouseGameX();
int32_t MouseGameY();
