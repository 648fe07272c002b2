// Sprite animation on the script clock. Levels, positions and scales are worked out
// in 64 bits or doubles, so long or huge animations never overflow, and every
// duration that divides is checked to be positive first.
#include "graphics/sprite_animate.h"

#include <math.h>

#include "core/interp/script_clock.h"
#include "graphics/fill_copy.h"
#include "graphics/invalidate.h"
#include "graphics/sprite.h"

// Brings a sprite's animations up to the current frame time. UpdateSprite clears marked, then runs
// the move, frame keys, cross-fade and level; a transformed sprite goes on to rotation and both
// scales, and its buffer is rendered when due. The steps signal each other through the record:
// newFrame hands a frame change to the cross-fade, renderTime 0 requests a render, and marked
// stops later steps from invalidating the source clip again.
const double kSpritePi = 3.1415926535;

namespace {

// Bounds StepKeys: a table whose keys all last 0 ms would otherwise be circled forever.
const int kMaxKeySteps = 100;

// The distance counts in either direction, so a start later than now also reads as time elapsed;
// UpdateSpriteMove uses the signed difference instead.
int64_t Elapsed(int32_t now, int32_t start) {
  int64_t d = TimeDiff(now, start);
  return d < 0 ? -d : d;
}

// Saturates, and turns NaN into 0, because casting a double outside the int32 range is undefined.
int32_t ToInt32(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 0x7FFFFFFF;
  if (v <= -2147483648.0) return int32_t(0x80000000u);
  return int32_t(v);  // truncates toward zero
}

int32_t Clamp32(int64_t v) { return v > 0x7FFFFFFF ? 0x7FFFFFFF : v < -0x7FFFFFFFll - 1 ? int32_t(0x80000000u) : int32_t(v); }

// Key stepping shared by frames, levels and scales: from the current key at most 100
// keys on; past the last key the index returns to 0 and the state becomes wrapped; a
// key of negative duration is held (state stopped). Returns the time into the new key.
// leave(k) is told of every key being left.
template <class DurationOf, class Leave>
int64_t StepKeys(KeyClock &clock, int64_t remainder, DurationOf durationOf, Leave leave) {
  if (clock.count <= 0) {
    clock.state = ANIM_STOPPED;
    return 0;
  }
  // With durations 100, 50, 200 and 170 ms spent since key 0 began: leaving key 0 leaves 70,
  // leaving key 1 leaves 20, and key 2 is current with 20 returned.
  for (int i = 0; i < kMaxKeySteps; ++i) {
    int32_t old = clock.duration;
    if (clock.index >= 0 && clock.index < clock.count) leave(clock.index);
    ++clock.index;
    if (clock.index >= clock.count) {
      clock.index = 0;
      // Wrapped is not stopped: the callers test only for ANIM_STOPPED, so the table keeps
      // cycling.
      clock.state = ANIM_WRAPPED;
    }
    int32_t d = durationOf(clock.index);
    // Returning 0 makes the caller's new start equal to now; clock.duration keeps the value of the
    // key just left.
    if (d < 0) {
      clock.state = ANIM_STOPPED;
      return 0;
    }
    clock.duration = d;
    remainder -= old;
    if (remainder < d) break;
  }
  return remainder;
}

void MarkOnDest(SpriteRecord *s, int64_t x, int64_t y) {
  InvalidatePageRect(s->dest, Clamp32(x), Clamp32(y), s->clipW, s->clipH);
}

void InvalidateSourceClip(SpriteRecord *s) { InvalidatePageRect(s->source, s->clipX, s->clipY, s->clipW, s->clipH); }

// One axis of a move at time t (0 <= t <= duration, duration > 0).
double MoveAxis(int64_t start, int64_t dist, int64_t t, int64_t duration, uint32_t easing, uint32_t accel,
                uint32_t decel) {
  // Every curve starts at start and ends at start + dist. Halfway through a distance of 100,
  // acceleration has covered about 29, deceleration about 71 and the linear move 50. Acceleration
  // wins when both flags are set.
  double s = double(start), d = double(dist), u = double(t), dur = double(duration);
  if (easing & accel) return s + d - d * sin((dur - u) / dur * kSpritePi * 0.5);
  if (easing & decel) return s + d * sin(u / dur * kSpritePi * 0.5);
  return s + d * u / dur;
}

void UpdateFrames(SpriteRecord *s, int32_t now) {
  KeyClock &f = s->frame;
  if (f.state == ANIM_STOPPED || Elapsed(now, f.start) < f.duration) return;
  const int32_t before = f.index >= 0 && f.index < f.count ? s->frameKeys[f.index].value : INT32_MIN;
  const int32_t oldX = s->clipX, oldY = s->clipY;
  int64_t rest = StepKeys(f, Elapsed(now, f.start), [&](int32_t k) { return s->frameKeys[k].duration; },
                          [](int32_t) {});
  // Setting the start back by the time already spent in the new key keeps late frames from adding
  // up to a drift.
  f.start = Clamp32(int64_t(now) - rest);
  s->crossfadeTime = f.start;
  // Lets UpdateCrossfade, which runs next, skip its 50 ms wait and work out the following frame's
  // clip.
  s->newFrame = 1;
  if (f.count <= 0) return;
  SpriteFrameOrigin(s, s->frameKeys[f.index].value, &s->clipX, &s->clipY);
  // A key that repeats the same frame at the same clip causes no redraw.
  if (s->frameKeys[f.index].value != before || s->clipX != oldX || s->clipY != oldY) {
    s->renderTime = 0;
    if (!s->marked) {
      s->marked = 1;
      InvalidateSourceClip(s);
    }
  }
}

// Copies a clip of the source (and of its alpha page) into the cross-fade page at (0, 0),
// or blends it over what is there.
void CrossfadeLayer(SpriteRecord *s, int32_t clipX, int32_t clipY, int blend, int32_t level) {
  PageRecord *page = s->crossfadePage;
  Rect sr = {clipX, clipY, s->clipW, s->clipH}, dr = {0, 0, 0, 0};
  if (ClipBlitRects(s->source, &sr, page, &dr)) return;
  if (blend) PageBlendRect(s->source, &sr, page, &dr, level);
  else PageCopyRect(s->source, &sr, page, &dr);
  // The rectangles clipped for the colour pages serve the alpha pages too, which keeps both layers
  // aligned.
  PageRecord *sa = UsableAlphaPage(s->source), *da = UsableAlphaPage(page);
  if (!sa || !da) return;
  if (blend) PageBlendRect(sa, &sr, da, &dr, level);
  else PageCopyRect(sa, &sr, da, &dr);
}

void UpdateCrossfade(SpriteRecord *s, int32_t now) {
  if (!s->crossfade || !s->crossfadePage) return;
  // Between frame changes the blend is refreshed at most once every 50 ms.
  if (!s->newFrame && Elapsed(now, s->crossfadeTime) < 50) return;
  s->crossfadeTime = now;
  const KeyClock &f = s->frame;
  if (s->newFrame) {
    if (f.count > 0) {
      // After the last key comes key 0, matching the wrap in StepKeys.
      int32_t next = f.index + 1 < f.count && f.index + 1 >= 0 ? f.index + 1 : 0;
      SpriteFrameOrigin(s, s->frameKeys[next].value, &s->nextClipX, &s->nextClipY);
    } else {
      s->nextClipX = s->clipX;
      s->nextClipY = s->clipY;
    }
    s->renderTime = 0;
  }
  if (!s->newFrame && s->clipX == s->nextClipX && s->clipY == s->nextClipY) return;
  s->newFrame = 0;
  const int64_t duration = f.duration > 1 ? f.duration : 1;
  // The next frame fades in as its level falls from 255 (invisible) to 0 (opaque): 40 ms into a
  // 100 ms key gives 255 - 102 = 153.
  int64_t level = 255 - Elapsed(now, f.start) * 255 / duration;
  level = level < 0 ? 0 : level > 255 ? 255 : level;
  // The current frame is copied afresh on each pass, so the next one is never blended over an
  // earlier blend.
  CrossfadeLayer(s, s->clipX, s->clipY, 0, 0);
  if (f.state != ANIM_STOPPED && level != 255) CrossfadeLayer(s, s->nextClipX, s->nextClipY, 1, int32_t(level));
  if (!s->marked) {
    s->marked = 1;
    InvalidateSourceClip(s);
  }
}

void UpdateLevel(SpriteRecord *s, int32_t now) {
  KeyClock &a = s->levelAnim;
  if (a.state == ANIM_STOPPED) return;
  if (Elapsed(now, a.start) >= a.duration) {
    // The value of the key being left becomes previousLevel, the starting point of the fade to the
    // new key.
    int64_t rest = StepKeys(a, Elapsed(now, a.start), [&](int32_t k) { return s->levelKeys[k].duration; },
                            [&](int32_t k) { s->previousLevel = s->levelKeys[k].value; });
    a.start = Clamp32(int64_t(now) - rest);
  }
  if (a.count <= 0 || a.index < 0) return;
  const SpriteKey &key = s->levelKeys[a.index];
  // A held key (duration below 1) gives its own level.
  int64_t level;
  if (key.duration < 1) {
    level = key.value;
  } else {
    int64_t t = Elapsed(now, a.start);
    if (t > key.duration) t = key.duration;
    // From 100 to 200 over 1000 ms, at 250 ms: (250 * 200 + 750 * 100) / 1000 = 125.
    level = (t * key.value + (key.duration - t) * int64_t(s->previousLevel)) / key.duration;
  }
  level = level > 254 ? 255 : level < 0 ? 0 : level;
  if (level == s->level) return;
  s->level = int32_t(level);
  if (s->marked) return;
  if (s->transform) {
    InvalidateSpriteArea(s);  // the transform buffer; the sprite stays unmarked
  } else {
    s->marked = 1;
    InvalidateSourceClip(s);
  }
}

void UpdateRotation(SpriteRecord *s, int32_t now) {
  if (s->rotateState == ROTATE_NONE) return;
  int64_t t = Elapsed(now, s->rotateStart);
  double angle;
  if (s->rotateDuration <= 0) {
    angle = s->targetAngle;
    if (s->rotateState == ROTATE_TIMED) s->rotateState = ROTATE_NONE;
  } else {
    // Only a timed rotation stops at its target. A continuous one runs on at the same rate: 0 to
    // 90 in 1000 ms stands at 180 after 2000 ms.
    if (s->rotateState == ROTATE_TIMED && t >= s->rotateDuration) {
      s->rotateState = ROTATE_NONE;
      t = s->rotateDuration;
    }
    angle = (double(s->targetAngle) - s->startAngle) / s->rotateDuration * double(t) + s->startAngle;
  }
  float a = float(angle);
  // Compared as float, the stored type, so a change too small to store does not trigger a render.
  if (a != s->angle) {
    s->angle = a;
    s->renderTime = 0;
  }
}

void UpdateScale(SpriteRecord *s, ScaleAnim &a, int32_t now) {
  if (a.state == ANIM_STOPPED) return;
  // ScaleAnim is laid out differently from KeyClock, so StepKeys works on a copy that is written
  // back after stepping.
  KeyClock clock = {a.state, a.start, a.duration, a.index, a.count};
  if (Elapsed(now, a.start) >= a.duration) {
    int64_t rest = StepKeys(clock, Elapsed(now, a.start),
                            [&](int32_t k) { return int32_t(uint32_t(a.keys[k].entry) & EASE_DURATION_MASK); },
                            [&](int32_t k) { a.previous = a.keys[k].value; });
    clock.start = Clamp32(int64_t(now) - rest);
    a.state = clock.state;
    a.start = clock.start;
    a.duration = clock.duration;
    a.index = clock.index;
    if (a.index >= 0 && a.index < a.count) a.easing = uint32_t(a.keys[a.index].entry) & EASE_MASK;
  }
  if (a.count <= 0 || a.index < 0 || a.index >= a.count) return;
  const ScaleKey &key = a.keys[a.index];
  double value;
  // One entry packs both parts: 0x400003E8 is EASE_X_ACCEL with 1000 ms. The mask keeps the sign
  // bit, so a held key still reads as negative.
  const int32_t keyDuration = int32_t(uint32_t(key.entry) & EASE_DURATION_MASK);
  if (key.entry < 1 || keyDuration <= 0) {
    value = key.value;
  } else {
    double dur = keyDuration, t = double(Elapsed(now, a.start));
    if (t > dur) t = dur;
    double d = double(key.value) - a.previous;
    if (a.easing & EASE_X_ACCEL) value = a.previous + d - d * sin((dur - t) / dur * kSpritePi * 0.5);
    else if (a.easing & EASE_X_DECEL) value = a.previous + d * sin(t / dur * kSpritePi * 0.5);
    else value = (double(a.previous) * (dur - t) + double(key.value) * t) / dur;
  }
  float v = float(value);
  if (v != a.value) {
    a.value = v;
    s->renderTime = 0;
  }
}

}  // namespace

void SpriteFrameOrigin(const SpriteRecord *s, int32_t frame, int32_t *clipX, int32_t *clipY) {
  if (frame == -2) {
    *clipX = s->initialClipX;
    *clipY = s->initialClipY;
    return;
  }
  // Frames are numbered row by row across the source. A 640 wide source with 200x100 clips has 3
  // per row, so frame 7 lies at (200, 200). The minimum of 1 prevents a division by zero.
  const int64_t w = s->clipW > 0 ? s->clipW : 1, h = s->clipH > 0 ? s->clipH : 1;
  int64_t n = (s->source ? s->source->width : 1) / w;
  if (n < 1) n = 1;
  *clipX = Clamp32(w * (frame % n));
  *clipY = Clamp32((frame / n) * h);
}

void InvalidateSpriteArea(SpriteRecord *s) {
  if (!s->transform) {
    InvalidateSourceClip(s);
  } else if (s->buffer) {
    InvalidatePageRect(s->buffer, 0, 0, s->bufferW, s->bufferH);
  } else {
    // Without a buffer yet, x and y are the image centre, so half the clip size is taken off to
    // reach the corner.
    MarkOnDest(s, int64_t(s->x) - s->clipW / 2, int64_t(s->y) - s->clipH / 2);
  }
}

void UpdateSpriteMove(SpriteRecord *s) {
  if (s->moveState != MOVE_MOVING) return;
  const int32_t now = GetFrameTime();
  int64_t t = TimeDiff(now, s->moveStart);
  const int64_t duration = s->moveDuration;
  if (t >= duration) {
    s->moveState = MOVE_ARRIVED;
    t = duration;
  }
  // A move whose start is still ahead waits at its starting point.
  if (t < 0) t = 0;
  int32_t nx, ny;
  if (duration <= 0) {
    nx = Clamp32(s->moveStartX + s->moveDistX);
    ny = Clamp32(s->moveStartY + s->moveDistY);
  } else {
    nx = ToInt32(MoveAxis(s->moveStartX, s->moveDistX, t, duration, s->moveEasing, EASE_X_ACCEL, EASE_X_DECEL));
    ny = ToInt32(MoveAxis(s->moveStartY, s->moveDistY, t, duration, s->moveEasing, EASE_Y_ACCEL, EASE_Y_DECEL));
  }
  // Arrival is recorded above, so a move ends even when its last step changes no coordinate.
  if (nx == s->x && ny == s->y) return;
  if (s->transform) {
    s->renderTime = 0;
  } else {
    // A jump's old rectangle is the one at its start.
    if (duration == 0) MarkOnDest(s, s->moveStartX, s->moveStartY);
    else MarkOnDest(s, s->x, s->y);
    // Both the old and the new rectangle are reported, since the sprite disappears from one and
    // appears in the other.
    MarkOnDest(s, nx, ny);
  }
  s->x = nx;
  s->y = ny;
  s->marked = 1;
}

void UpdateSpriteXModify(SpriteRecord *s) { UpdateScale(s, s->xScale, GetFrameTime()); }
void UpdateSpriteYModify(SpriteRecord *s) { UpdateScale(s, s->yScale, GetFrameTime()); }

void UpdateSprite(SpriteRecord *s) {
  const int32_t now = GetFrameTime();
  s->marked = 0;
  UpdateSpriteMove(s);
  UpdateFrames(s, now);
  UpdateCrossfade(s, now);
  UpdateLevel(s, now);
  if (!s->transform) return;
  UpdateRotation(s, now);
  UpdateSpriteXModify(s);
  UpdateSpriteYModify(s);
  // While the sprite is hidden or fully invisible the render is put off; renderTime stays 0, so it
  // happens once the sprite can be seen.
  if (s->renderTime == 0 && s->level != 255 && s->hide == 0) RenderSpriteTransform(s);
}
