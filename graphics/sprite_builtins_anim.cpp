// Sprite built-ins that set up animations: frame tables, level tables and fades,
// rotation, and the x and y scale tables. Key tables are read from the arguments after
// the sprite as (value, duration) pairs with an optional held value; every table keeps
// one spare entry beyond its last pair, and a table given more pairs than that is
// reported under its built-in's name and not started.
#include "core/interp/script_clock.h"
#include "core/interp/script_error.h"
#include "core/interp/script_stack.h"
#include "graphics/invalidate.h"
#include "graphics/sprite.h"
#include "graphics/sprite_animate.h"
#include "graphics/sprite_builtins_internal.h"

namespace {

// Pairs and the held value of arguments 1 .. n - 1 stored from keys[at]. Returns the
// new count; *tooMany when a pair found no room (the keys stored so far stay).
template <class Key, class Read>
int32_t ReadKeys(const BuiltinCall &c, Key *keys, int32_t at, int32_t capacity, const char *name, int *tooMany,
                 Read read) {
  *tooMany = 0;
  // c.n includes the sprite itself. With c.n at 6 there are two pairs, at arguments 1-2 and 3-4,
  // and a held value at argument 5; with c.n at 5 there are just the two pairs.
  const int32_t pairs = (c.n - 1) / 2;
  for (int32_t i = 0; i < pairs; ++i) {
    // In a table filled from index 0 with a capacity of 10, pairs may take entries 0 to 7 and the
    // held value entry 8, which leaves entry 9 for the closing entry that the level and scale
    // tables add.
    if (at >= capacity - 2) {
      ScriptError("%s : アニメデータが多すぎです！", name);
      *tooMany = 1;
      return at;
    }
    keys[at++] = read(c, 1 + 2 * i, 0);
  }
  // An odd number of arguments after the sprite means that the last one is a value without a
  // duration.
  if ((c.n - 1) % 2 == 1) keys[at++] = read(c, c.n - 1, 1);
  return at;
}

// A held key gets duration -1 and must not read argument k + 1, which lies past the end of the
// call.
SpriteKey IntKey(const BuiltinCall &c, int k, int held) { return SpriteKey{ArgInt(c, k), held ? -1 : ArgInt(c, k + 1)}; }

// The keys must be stored before this is called, and count must include a closing entry if there
// is one. Index -1 stands before the first key, so no key counts as entered yet.
void Start(KeyClock &clock, int32_t count) {
  clock.count = count;
  clock.state = ANIM_RUNNING;
  clock.index = -1;
  clock.duration = 0;
  clock.start = GetFrameTime();
}

// The start put back to the last multiple of the period on the script clock, so that
// animations of the same period run in phase.
template <class Key, class DurationOf>
int32_t AlignedStart(const Key *keys, int32_t count, DurationOf durationOf) {
  // Held keys have duration -1 and are left out of the sum, which is 64-bit so that long tables
  // cannot overflow it.
  int64_t period = 0;
  for (int32_t i = 0; i < count; ++i)
    if (durationOf(keys[i]) >= 0) period += durationOf(keys[i]);
  // A table with only held or zero durations would otherwise divide by zero; with period 1 the
  // start is simply the present time.
  if (period <= 0) period = 1;
  const int64_t now = GetFrameTime();
  // Durations 100 and 200 give a period of 300, so at time 1000 the start becomes 900 and the
  // animation begins 100 into its cycle, like any other of that period.
  return int32_t(period * (now / period));
}

// Setting the count to 0 also matters to SpriteAnimateAdd, which starts the animation only when it
// adds to an empty table.
void StopFrames(SpriteRecord *s) {
  s->frame.state = ANIM_STOPPED;
  s->frame.count = 0;
}

int DefineFrames(const BuiltinCall &c, int aligned) {
  SpriteRecord *s = SpriteArg(c, 0, "sprite_animate_define : スプライトが存在しません");
  if (!s) return PushZero();
  // The sprite alone, without keys, stops the animation. Past this point at least one key is
  // present.
  if (c.n <= 1) {
    StopFrames(s);
    return PushZero();
  }
  int tooMany;
  int32_t count = ReadKeys(c, s->frameKeys, 0, SPRITE_FRAME_KEYS,
                           aligned ? "sprite_animate_define_abs" : "sprite_animate_define", &tooMany, IntKey);
  // The keys that fitted stay stored and counted, but the animation is left stopped.
  if (tooMany) {
    s->frame.count = count;
    s->frame.state = ANIM_STOPPED;
    return PushZero();
  }
  Start(s->frame, count);
  // Start has set the current time; the aligned form replaces it afterwards, so this order must be
  // kept.
  if (aligned) s->frame.start = AlignedStart(s->frameKeys, count, [](const SpriteKey &k) { return k.duration; });
  if (count == 1) InvalidatePageRect(s->source, s->clipX, s->clipY, s->clipW, s->clipH);
  return PushZero();
}

int SpriteAnimateDefine(const BuiltinCall &c) { return DefineFrames(c, 0); }
int SpriteAnimateDefineAbs(const BuiltinCall &c) { return DefineFrames(c, 1); }

int SpriteAnimateAdd(const BuiltinCall &c) {
  SpriteRecord *s = SpriteArg(c, 0, "sprite_animate_add : スプライトが存在しません");
  if (!s) return PushZero();
  // New keys go behind the existing ones. A running animation keeps its index and start time and
  // just sees a larger count, while a stopped table that still has keys is not restarted.
  const int32_t had = s->frame.count;
  int tooMany;
  int32_t count = ReadKeys(c, s->frameKeys, had, SPRITE_FRAME_KEYS, "sprite_animate_add", &tooMany, IntKey);
  s->frame.count = count;
  if (!tooMany && had == 0 && count > 0) Start(s->frame, count);
  return PushZero();
}

int SpriteAnimateWait(const BuiltinCall &c) {
  SpriteRecord *s = SpriteArg(c, 0, "sprite_animate_wait : スプライトが存在しません");
  // A missing sprite counts as not running, so the wait ends and its wake time is cleared.
  return SpriteWaitWhile(s && s->frame.state == ANIM_RUNNING);
}

// Limits a level to 0 to 255: -5 becomes 0 and 300 becomes 255, the level at which SpritePaste
// draws nothing.
int32_t ClampLevel(int32_t level) { return level < 0 ? 0 : level > 254 ? 255 : level; }

// A level table: the keys, then the closing entry (the last value, held).
int DefineLevels(const BuiltinCall &c, int aligned) {
  SpriteRecord *s = SpriteArg(c, 0, "sprite_alfa_define : スプライトが存在しません");
  if (!s) return PushZero();
  KeyClock &a = s->levelAnim;
  if (c.n <= 1) {
    a.state = ANIM_STOPPED;
    a.count = 0;
    return PushZero();
  }
  int tooMany;
  int32_t count = ReadKeys(c, s->levelKeys, 0, SPRITE_LEVEL_KEYS, aligned ? "sprite_alfa_define_abs" : "sprite_alfa_define",
                           &tooMany, IntKey);
  // The pairs (0, 500) and (255, 500) are stored as entries 0 and 1, and entry 2 becomes (255,
  // -1). Reading count - 1 relies on the check above, which lets only calls with at least one
  // value through.
  s->levelKeys[count] = SpriteKey{s->levelKeys[count - 1].value, -1};
  if (tooMany) {
    a.state = ANIM_STOPPED;
    a.count = count + 1;
    return PushZero();
  }
  // Keeps the level shown at this moment as the value the animation sets out from.
  s->previousLevel = s->level;
  // The closing entry is part of the table, hence count + 1, while the period below is taken from
  // the script's own keys.
  Start(a, count + 1);
  if (aligned) a.start = AlignedStart(s->levelKeys, count, [](const SpriteKey &k) { return k.duration; });
  return PushZero();
}

int SpriteAlfaDefine(const BuiltinCall &c) { return DefineLevels(c, 0); }
int SpriteAlfaDefineAbs(const BuiltinCall &c) { return DefineLevels(c, 1); }

int SpriteAlfaSet(const BuiltinCall &c) {
  SpriteRecord *s = SpriteArg(c, 0, "sprite_alfa_set : スプライトが存在しません");
  if (!s) return PushZero();
  const int32_t level = ArgInt(c, 1), ms = ArgInt(c, 2);
  // Both entries carry the same level: the first is timed and the second holds it. They are
  // written in the immediate case too, so the table agrees with its count of 2.
  s->levelKeys[0] = SpriteKey{level, ms};
  s->levelKeys[1] = SpriteKey{level, -1};
  // Only exactly 0 applies the level at once. No animation step will follow, so the area has to be
  // invalidated here.
  if (ms == 0) {
    s->level = ClampLevel(level);
    s->levelAnim.state = ANIM_STOPPED;
    s->levelAnim.count = 2;
    InvalidateSpriteArea(s);
    return PushZero();
  }
  s->previousLevel = s->level;
  Start(s->levelAnim, 2);
  return PushZero();
}

int SpriteTlSet(const BuiltinCall &c) {
  SpriteRecord *s = SpriteArg(c, 0, "sprite_tl_set : スプライトが存在しません");
  if (!s) return PushZero();
  // Stores one held key and resets the clock, but unlike Start leaves the running state as it was.
  s->levelKeys[0] = SpriteKey{ArgInt(c, 1), -1};
  KeyClock &a = s->levelAnim;
  a.count = 1;
  a.index = -1;
  a.duration = 0;
  a.start = GetFrameTime();
  return PushZero();
}

int SpriteAlfaWait(const BuiltinCall &c) {
  SpriteRecord *s = SpriteArg(c, 0, "sprite_alfa_wait : スプライトが存在しません");
  return SpriteWaitWhile(s && s->levelAnim.state == ANIM_RUNNING);
}

int SpriteRotate(const BuiltinCall &c) {
  SpriteRecord *s = SpriteArg(c, 0, "sprite_rotate : スプライトが存在しません");
  if (!s) return PushZero();
  // Rotation works on the transform buffer, so from the first call on the sprite is a transformed
  // one, whatever the angle.
  s->transform = 1;
  const float angle = ArgFloat(c, 1);
  const int32_t ms = ArgInt(c, 2);
  // Here negative times are immediate too, unlike in the level and scale calls. A timed or
  // continuous rotation is ended, and renderTime is set to 0 only if the angle really changes,
  // which spares a needless render.
  if (ms <= 0) {
    s->rotateState = ROTATE_NONE;
    if (angle != s->angle) {
      s->angle = angle;
      s->renderTime = 0;
    }
    return PushZero();
  }
  // The rotation sets out from the current angle, so a call made during another rotation continues
  // from where that one stands.
  s->startAngle = s->angle;
  s->targetAngle = angle;
  s->rotateStart = GetFrameTime();
  s->rotateDuration = ms;
  s->rotateState = ArgInt(c, 3) != 0 ? ROTATE_CONTINUOUS : ROTATE_TIMED;
  return PushZero();
}

ScaleKey FloatKey(const BuiltinCall &c, int k, int held) { return ScaleKey{ArgFloat(c, k), held ? -1 : ArgInt(c, k + 1)}; }

// Does what Start does for the other tables, and also clears the easing and records the current
// scale as the value to set out from.
void StartScale(ScaleAnim &a, int32_t count) {
  a.count = count;
  a.state = ANIM_RUNNING;
  a.index = -1;
  a.duration = 0;
  a.easing = 0;
  a.start = GetFrameTime();
  a.previous = a.value;
}

int DefineScale(const BuiltinCall &c, int yAxis) {
  SpriteRecord *s = SpriteArg(c, 0, yAxis ? "sprite_ymodify_define : スプライトが存在しません" : "sprite_xmodify_define : スプライトが存在しません");
  if (!s) return PushZero();
  s->transform = 1;
  ScaleAnim &a = yAxis ? s->yScale : s->xScale;
  // Without keys the animation stops but a.value is untouched, so the sprite keeps the scale it
  // has reached.
  if (c.n <= 1) {
    a.state = ANIM_STOPPED;
    a.count = 0;
    return PushZero();
  }
  int tooMany;
  int32_t count = ReadKeys(c, a.keys, 0, SPRITE_SCALE_KEYS, yAxis ? "sprite_ymodify_define" : "sprite_xmodify_define",
                           &tooMany, FloatKey);
  // The last value is repeated as a held entry, as in the level tables, and is counted in below.
  a.keys[count] = ScaleKey{a.keys[count - 1].value, -1};
  if (tooMany) {
    a.state = ANIM_STOPPED;
    a.count = count + 1;
    return PushZero();
  }
  StartScale(a, count + 1);
  return PushZero();
}

int SpriteXModifyDefine(const BuiltinCall &c) { return DefineScale(c, 0); }
int SpriteYModifyDefine(const BuiltinCall &c) { return DefineScale(c, 1); }

int SetScale(const BuiltinCall &c, int yAxis) {
  SpriteRecord *s = SpriteArg(c, 0, yAxis ? "sprite_ymodify_set : スプライトが存在しません" : "sprite_xmodify_set : スプライトが存在しません");
  if (!s) return PushZero();
  s->transform = 1;
  ScaleAnim &a = yAxis ? s->yScale : s->xScale;
  const float value = ArgFloat(c, 1);
  const int32_t ms = ArgInt(c, 2);
  a.keys[0] = ScaleKey{value, ms};
  a.keys[1] = ScaleKey{value, -1};
  if (ms == 0) {
    a.state = ANIM_STOPPED;
    a.count = 2;
    // An unchanged scale needs no new render; a changed one sets renderTime to 0 so that the
    // buffer is rendered again.
    if (value != a.value) {
      a.value = value;
      s->renderTime = 0;
    }
    return PushZero();
  }
  StartScale(a, 2);
  return PushZero();
}

int SpriteXModifySet(const BuiltinCall &c) { return SetScale(c, 0); }
int SpriteYModifySet(const BuiltinCall &c) { return SetScale(c, 1); }

int GetScale(const BuiltinCall &c, int yAxis) {
  SpriteRecord *s = SpriteArg(c, 0, yAxis ? "ps_sprite_ymodify_get%: スプライトが存在しません" : "ps_sprite_xmodify_get%: スプライトが存在しません");
  // A missing sprite reads as 1.0, the unscaled size, rather than 0.
  PushFloat(s ? (yAxis ? s->yScale.value : s->xScale.value) : 1.0f);
  return 0;
}

int SpriteXModifyGet(const BuiltinCall &c) { return GetScale(c, 0); }
int SpriteYModifyGet(const BuiltinCall &c) { return GetScale(c, 1); }

const BuiltinEntry kSpriteAnimBuiltins[] = {
    BUILTIN("sprite_animate_define", "i...", SpriteAnimateDefine),
    BUILTIN("sprite_animate_define_abs", "i...", SpriteAnimateDefineAbs),
    BUILTIN("sprite_animate_add", "i...", SpriteAnimateAdd),
    BUILTIN("sprite_animate_wait", "i", SpriteAnimateWait),
    BUILTIN("sprite_alfa_define", "i...", SpriteAlfaDefine),
    BUILTIN("sprite_alfa_define_abs", "i...", SpriteAlfaDefineAbs),
    BUILTIN("sprite_alfa_set", "ii[i]", SpriteAlfaSet),
    BUILTIN("sprite_tl_set", "ii", SpriteTlSet),
    BUILTIN("sprite_alfa_wait", "i", SpriteAlfaWait),
    BUILTIN("sprite_rotate", "if[ii]", SpriteRotate),
    BUILTIN("sprite_xmodify_define", "i...", SpriteXModifyDefine),
    BUILTIN("sprite_ymodify_define", "i...", SpriteYModifyDefine),
    BUILTIN("sprite_xmodify_set", "if[i]", SpriteXModifySet),
    BUILTIN("sprite_ymodify_set", "if[i]", SpriteYModifySet),
    BUILTIN("sprite_xmodify_get%", "i", SpriteXModifyGet),
    BUILTIN("sprite_ymodify_get%", "i", SpriteYModifyGet),
};

}  // namespace

// Called by RegisterSpriteCoreBuiltins, since the table is visible only in this file.
void RegisterSpriteAnimBuiltins() {
  RegisterBuiltins(kSpriteAnimBuiltins, int(sizeof kSpriteAnimBuiltins / sizeof kSpriteAnimBuiltins[0]));
}
