// The click-region list of a thread and the once-per-frame check: mouse or keyboard
// mode, arrow-key navigation, shortcut keys, the per-frame callback, clicks through the
// decide, cancel and third presses, then leaving and entering.
#include "shell/click_regions.h"

#include <stdlib.h>

#include "core/interp/interp_hooks.h"
#include "core/interp/script_clock.h"
#include "core/interp/script_thread.h"
#include "core/platform/memalloc.h"
#include "core/skip/skip_modes.h"
#include "shell/input_state.h"

enum {
  VK_LEFT_KEY = 0x25, VK_UP_KEY = 0x26, VK_RIGHT_KEY = 0x27, VK_DOWN_KEY = 0x28,
  VK_PAD2 = 0x62, VK_PAD4 = 0x64, VK_PAD6 = 0x66, VK_PAD8 = 0x68,
};
enum Direction { DIR_NONE, DIR_LEFT, DIR_UP, DIR_RIGHT, DIR_DOWN };
// The nearest region in a direction must be nearer than this.
enum { NAV_FAR = 9999, NAV_EDGE = 16 };

static uint32_t g_resetTime;  // system time of the last areaevent_reset

int32_t ClampClickCoord(int32_t v) {
  return v < -CLICK_COORD_LIMIT ? -CLICK_COORD_LIMIT : v > CLICK_COORD_LIMIT ? CLICK_COORD_LIMIT : v;
}

int ClickRegionCount(const ScriptThread *t) {
  int n = 0;
  for (const ClickRegion *r = t->clickRegions; r; r = r->next) ++n;
  return n;
}

int AddClickRegion(ScriptThread *t, const ClickRegion &region) {
  ClickRegion **tail = &t->clickRegions;
  int n = 0;
  while (*tail) {
    tail = &(*tail)->next;
    ++n;
  }
  if (n >= CLICK_REGION_LIMIT) return 0;
  ClickRegion *r = static_cast<ClickRegion *>(MemAlloc(sizeof *r));
  if (!r) return 0;
  *r = region;
  r->x = ClampClickCoord(r->x);
  r->y = ClampClickCoord(r->y);
  r->w = ClampClickCoord(r->w);
  r->h = ClampClickCoord(r->h);
  r->state = CLICK_IDLE;
  r->keyHover = 0;
  r->next = nullptr;
  *tail = r;
  return 1;
}

void FreeClickRegions(ScriptThread *t) {
  for (ClickRegion *r = t->clickRegions; r;) {
    ClickRegion *next = r->next;
    free(r);
    r = next;
  }
  t->clickRegions = nullptr;
  // Every frame of the thread may hold the focus or the anchor, not only the current one.
  for (CallFrame &f : t->frames) f.clickFocus = f.clickAnchor = nullptr;
}

void ResetClickRegions() {
  ScriptThread *t = CurrentThread();
  CallFrame *f = CurrentFrame();
  if (!t || !f) return;
  FreeClickRegions(t);
  t->clickOriginX = t->clickOriginY = 0;
  f->clickDefault[CLICK_DEFAULT_LEFT] = f->clickDefault[CLICK_DEFAULT_RIGHT] = f->clickDefault[CLICK_DEFAULT_THIRD] = 0;
  SetSkipMode(0);
  KeyPressedRecently(33);
  KeyPressedRecently(34);
  ClearLastKey();
  SetMouseActive(1);
  g_resetTime = SystemTime();
}

namespace {

struct Point {
  int32_t x, y;
};

int Inside(const ClickRegion &r, int32_t dx, int32_t dy, Point p) {
  int32_t x = r.x + dx, y = r.y + dy;
  return p.x >= x && p.x < x + r.w && p.y >= y && p.y < y + r.h;
}

Point Centre(const ClickRegion &r, int32_t ox, int32_t oy) { return {r.x + r.w / 2 + ox, r.y + r.h / 2 + oy}; }

Direction KeyDirection(int k) {
  switch (k) {
    case VK_LEFT_KEY: case VK_PAD4: return DIR_LEFT;
    case VK_UP_KEY: case VK_PAD8: return DIR_UP;
    case VK_RIGHT_KEY: case VK_PAD6: return DIR_RIGHT;
    case VK_DOWN_KEY: case VK_PAD2: return DIR_DOWN;
  }
  return DIR_NONE;
}

int32_t Overlap(int32_t a, int32_t aLength, int32_t b, int32_t bLength) {
  int32_t end = a + aLength < b + bLength ? a + aLength : b + bLength;
  return end - (a > b ? a : b);
}

// How far r lies from f in the direction, or -1 when it does not lie that way.
int32_t Ahead(const ClickRegion &f, const ClickRegion &r, Direction d) {
  switch (d) {
    case DIR_LEFT: return r.x < f.x ? f.x - r.x : -1;
    case DIR_RIGHT: return r.x > f.x ? r.x - f.x : -1;
    case DIR_UP: return r.y < f.y ? f.y - r.y : -1;
    case DIR_DOWN: return r.y > f.y ? r.y - f.y : -1;
    default: return -1;
  }
}

// Overlap pass: side by side with more than half of either one's extent in common.
int SideBySide(const ClickRegion &f, const ClickRegion &r, Direction d) {
  if (d == DIR_LEFT || d == DIR_RIGHT) {
    int32_t o = Overlap(f.y, f.h, r.y, r.h);
    return o > f.h / 2 || o > r.h / 2;
  }
  int32_t o = Overlap(f.x, f.w, r.x, r.w);
  return o > f.w / 2 || o > r.w / 2;
}

// Edge pass: the near edge more than NAV_EDGE pixels beyond the focus's.
int BeyondEdge(const ClickRegion &f, const ClickRegion &r, Direction d) {
  switch (d) {
    case DIR_LEFT: return r.x < f.x - NAV_EDGE;
    case DIR_RIGHT: return r.x > f.x + NAV_EDGE;
    case DIR_UP: return r.y < f.y - NAV_EDGE;
    case DIR_DOWN: return r.y > f.y + NAV_EDGE;
    default: return 0;
  }
}

// The region with a key that the arrow key moves the focus to, or null.
ClickRegion *Nearest(ClickRegion *list, const ClickRegion &f, Direction d) {
  for (int pass = 0; pass < 2; ++pass) {
    ClickRegion *best = nullptr;
    int32_t bestDistance = NAV_FAR;
    for (ClickRegion *r = list; r; r = r->next) {
      if (!r->key || r->id == f.id) continue;
      int32_t distance = Ahead(f, *r, d);
      if (distance < 0 || !(pass == 0 ? SideBySide(f, *r, d) : BeyondEdge(f, *r, d))) continue;
      if (distance < bestDistance) {
        best = r;
        bestDistance = distance;
      }
    }
    if (best) return best;
  }
  return nullptr;
}

void PlaceCursor(Point p) { Hooks().input.setMousePosition(p.x, p.y); }
void RealCursor() { Hooks().input.setMousePosition(-10000, -10000); }

void Callback(ScriptCallback *out, uint32_t hash, int32_t argc, const int32_t *args) {
  out->hash = hash;
  out->argc = argc;
  for (int32_t k = 0; k < argc; ++k) out->args[k] = args[k];
}

void RegionCallback(ScriptCallback *out, uint32_t hash, const ClickRegion &r) {
  const int32_t args[] = {r.id, r.x, r.y, r.w, r.h};
  Callback(out, hash, 5, args);
}

// Keyboard mode: the focus, the arrow keys and the shortcut keys. Returns the point the
// frame's callbacks are told about; may set the decide flag.
Point KeyboardFocus(ScriptThread *t, CallFrame *f, int k, Point mouse, int *decide) {
  const int32_t ox = t->clickOriginX, oy = t->clickOriginY;
  Point p = mouse;
  ClickRegion *focus = f->clickFocus;
  if (!focus) {
    focus = f->clickAnchor;
    for (ClickRegion *r = t->clickRegions; !focus && r; r = r->next)
      if (r->key) focus = f->clickAnchor = r;
    f->clickFocus = focus;
    if (focus) {
      p = Centre(*focus, ox, oy);
      PlaceCursor(p);
    }
  } else if (Direction d = KeyDirection(k)) {
    if (ClickRegion *r = Nearest(t->clickRegions, *focus, d)) {
      f->clickFocus = f->clickAnchor = r;
      p = Centre(*r, ox, oy);
      PlaceCursor(p);
    }
  }
  // A region reached by its shortcut keeps the focus while the point stays on it; only a
  // press of its key clicks it.
  const int pressed = k;
  if (!k) {
    for (ClickRegion *r = t->clickRegions; r; r = r->next) {
      if (!r->keyHover) continue;
      if (Inside(*r, ox, oy, p)) k = r->key;
      else r->keyHover = 0;
    }
  }
  if (!k) return p;
  for (ClickRegion *r = t->clickRegions; r; r = r->next) {
    if (r->key != k) continue;
    f->clickFocus = r;
    f->clickAnchor = nullptr;
    p = Centre(*r, ox, oy);
    PlaceCursor(p);
    if (pressed && r->state != CLICK_IDLE) *decide = 1;
    r->keyHover = 1;
  }
  return p;
}

// The frame's per-frame callback for wheel notches, Space in its second role and the
// up and down codes; each press is consumed.
int PerFrameBits() {
  static const struct { int code, bit; } kBits[] = {{33, 1}, {34, 2}, {147, 4}, {132, 8}, {133, 16}};
  int bits = 0;
  for (const auto &b : kBits)
    if (KeyPressedRecently(b.code)) bits |= b.bit;
  return bits;
}

}  // namespace

int CheckClickRegions(ScriptCallback *out) {
  ScriptThread *t = CurrentThread();
  CallFrame *f = CurrentFrame();
  if (!t || !f) return 0;
  const Point mouse = {ClampClickCoord(MouseGameX()), ClampClickCoord(MouseGameY())};
  const int32_t ox = t->clickOriginX, oy = t->clickOriginY;
  int decide = t->pressDecide != 0;
  const int cancel = t->pressCancel != 0, third = t->pressSkip != 0;
  t->pressDecide = t->pressCancel = t->pressSkip = 0;
  const int k = TakeLastKey();
  const int mouseActive = GetMouseActive();
  const int depth = t->depth;

  Point p = mouse;
  if (uint32_t(SystemTime() - g_resetTime) < CLICK_MOUSE_MODE_MS || mouseActive) {
    for (ClickRegion *r = t->clickRegions; r; r = r->next) r->keyHover = 0;
  } else {
    p = KeyboardFocus(t, f, k, mouse, &decide);
  }

  if (uint32_t perFrame = f->clickDefault[CLICK_DEFAULT_FRAME]) {
    if (int bits = PerFrameBits()) {
      const int32_t args[] = {p.x, p.y, bits};
      Callback(out, perFrame, 3, args);
      return 1;
    }
  }

  const int32_t x = mouse.x - ox, y = mouse.y - oy;
  const int32_t at[] = {x, y};
  if (decide) {
    for (ClickRegion *r = t->clickRegions; r; r = r->next) {
      if (r->depth < depth || r->state != CLICK_HOVERED) continue;
      RegionCallback(out, r->onClick, *r);
      r->state = CLICK_CLICKED;
      RealCursor();
      return 1;
    }
    if (!f->clickDefault[CLICK_DEFAULT_LEFT]) return 0;
    Callback(out, f->clickDefault[CLICK_DEFAULT_LEFT], 2, at);
    RealCursor();
    return 1;
  }
  if (cancel && f->clickDefault[CLICK_DEFAULT_RIGHT]) {
    Callback(out, f->clickDefault[CLICK_DEFAULT_RIGHT], 2, at);
    RealCursor();
    return 1;
  }
  if (third && f->clickDefault[CLICK_DEFAULT_THIRD]) {
    Callback(out, f->clickDefault[CLICK_DEFAULT_THIRD], 2, at);
    return 1;
  }

  const Point local = {x, y};
  ClickRegion *hit = nullptr;
  for (ClickRegion *r = t->clickRegions; r && !hit; r = r->next)
    if (Inside(*r, 0, 0, local)) hit = r;
  for (ClickRegion *r = t->clickRegions; r; r = r->next) {
    if (r->state == CLICK_IDLE || r == hit) continue;
    if (mouseActive) f->clickFocus = nullptr;
    RegionCallback(out, r->onLeave, *r);
    r->state = CLICK_IDLE;
    return 1;
  }
  if (hit && hit->state != CLICK_IDLE) return 0;
  for (ClickRegion *r = t->clickRegions; r; r = r->next) {
    if (r->depth < depth || !Inside(*r, 0, 0, local)) continue;
    f->clickFocus = r;
    f->clickAnchor = r->key ? r : nullptr;
    RegionCallback(out, r->onEnter, *r);
    r->state = CLICK_HOVERED;
    return 1;
  }
  return 0;
}
