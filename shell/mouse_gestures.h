// Mouse gestures: presses, clicks, double clicks and drags of the left and right buttons
// and the cursor's movement, reported to script callbacks once per frame by
// do_mouse_capture. A window hook records the raw button events between frames; the
// evaluation compares them with the previous frame's record. Free of the window
// system: the hook's side and the cursor position come through GestureHost.
#pragma once
#include <stdint.h>

#include "shell/script_callbacks.h"

enum { GESTURE_LEFT = 0, GESTURE_RIGHT = 1 };
// The callbacks of one button, in set_mouse_capture_left's argument order.
enum {
  GESTURE_PRESS, GESTURE_CLICK, GESTURE_DOUBLE_CLICK, GESTURE_DRAG_START,
  GESTURE_DRAG_MOVE, GESTURE_DRAG_END, GESTURE_DRAG_CANCEL, GESTURE_CALLBACKS
};
enum { GESTURE_IDLE = 0, GESTURE_DOUBLE = 1, GESTURE_DRAGGING = 2 };
// A press turns into a drag (or, released, into a click) once the cursor is this far
// from the press position or the press is this old.
enum { GESTURE_DRAG_DISTANCE = 8, GESTURE_HOLD_MS = 250 };
// The most callbacks one frame sets up: wheel, four per button, move, every frame.
enum { GESTURE_MAX_FRAME_CALLBACKS = 11 };

struct GestureButton {
  int32_t down;
  int32_t pressX, pressY;  // game coordinates of the press
  uint32_t holdStart;      // system time of the press while it may still become a click or drag
  uint32_t doubleTime;     // system time of a double click not yet reported
  uint32_t releaseTime;    // system time a drag ended, not yet reported
  int32_t state;           // GESTURE_IDLE, GESTURE_DOUBLE, GESTURE_DRAGGING
};

struct GestureRecord {
  int32_t x, y;  // game coordinates of the cursor
  GestureButton button[2];
};

struct GestureState {
  uint32_t everyFrame, move, wheelKeys;  // mouse_capture_init's callbacks
  uint32_t callbacks[2][GESTURE_CALLBACKS];
  GestureRecord current, previous;
  int32_t bothButtons;  // the other button was pressed during a press
};

GestureState &Gestures();

// The raw events of the window hook, at system time now. A press returns 1 when both
// buttons are now down: the press is then no gesture, and the hook lets the capture go.
int GestureButtonDown(int button, int doubleClick, int32_t x, int32_t y);
void GestureButtonUp(int button);

// mouse_capture_init's reset with the cursor at (x, y): records cleared, the previous
// position 999 away so that the first frame reports a move.
void StartGestures(int32_t x, int32_t y);
// do_mouse_capture's frame with the cursor at (x, y): fills out with the callbacks to set
// up, in order, and returns their number.
int EvaluateGestures(int32_t x, int32_t y, ScriptCallback *out /* GESTURE_MAX_FRAME_CALLBACKS */);

// The window side: the gesture hook put into and taken out of the hook chain (with the
// capture and confinement let go), and the system cursor in game coordinates. Without a
// host nothing is hooked and the cursor is the input state's mouse position.
struct GestureHost {
  void (*attach)();
  void (*detach)();
  void (*cursor)(int32_t *x, int32_t *y);
};
void SetGestureHost(const GestureHost *host);  // null: the portable default

void RegisterMouseGestureBuiltins();
