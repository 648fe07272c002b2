// Click regions: rectangles of a script thread with callbacks for entering, leaving and
// clicking, optional shortcut keys, and a keyboard focus that the arrow keys move from
// region to region with the mouse cursor following. The check compares one pass's mouse
// and key state with the current thread's regions and picks at most one callback.
// Free of the window system: time, input and cursor placement come through the input
// state, the system clock and the interpreter's input hooks.
#pragma once
#include <stdint.h>

#include "shell/script_callbacks.h"

struct ScriptThread;

enum { CLICK_IDLE = 0, CLICK_HOVERED = 1, CLICK_CLICKED = 2 };
// Regions per thread, and the range of region and origin coordinates kept (scripts that
// pass more get the nearest bound; the region arithmetic then cannot overflow).
enum { CLICK_REGION_LIMIT = 4096, CLICK_COORD_LIMIT = 1 << 24 };
// Default callbacks of a frame.
enum { CLICK_DEFAULT_LEFT = 0, CLICK_DEFAULT_RIGHT = 1, CLICK_DEFAULT_THIRD = 2, CLICK_DEFAULT_FRAME = 3 };
// The time after a reset during which the keyboard focus never acts.
enum { CLICK_MOUSE_MODE_MS = 400 };

struct ClickRegion {
  int32_t id;
  int32_t x, y, w, h;  // game coordinates relative to the thread's region origin
  uint32_t onEnter, onLeave, onClick;  // function hashes, 0 none
  int32_t state;     // CLICK_*
  int32_t depth;     // the thread's call depth when the region was made
  int32_t key;       // shortcut virtual key; nonzero also lets the arrow keys reach it
  int32_t keyHover;  // the region was reached by its shortcut key
  ClickRegion *next;
};

int32_t ClampClickCoord(int32_t v);
// Appends a region to the thread's list (state idle, no key hover, the coordinates
// clamped); 0 when the thread holds CLICK_REGION_LIMIT regions already or memory ran out.
int AddClickRegion(ScriptThread *t, const ClickRegion &region);
int ClickRegionCount(const ScriptThread *t);
// Frees the thread's regions and forgets every frame's focus and anchor, which point
// into the list.
void FreeClickRegions(ScriptThread *t);

// areaevent_reset on the current thread and frame: regions freed, origin (0, 0), the
// frame's left, right and third defaults and focus and anchor cleared, skip modes off,
// pending wheel notches and the last key taken, mouse mode, reset time now.
void ResetClickRegions();
// areaevent_check's decision for the current thread and frame: 1 when *out is to be
// called back (its hash may be 0: the state changes of the step happen all the same).
int CheckClickRegions(ScriptCallback *out);

// The click-region and mouse-state built-ins, and the thread reset's release of a
// thread's regions.
void RegisterClickRegionBuiltins();
void InstallClickRegionHooks();
