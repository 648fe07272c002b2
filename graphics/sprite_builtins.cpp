// Sprite built-ins: creation from pages, release, clip, cross-fade set-up, moves and
// their waits, positions, drawing a sprite once onto another page, the queries and the
// invalidation controls.
#include "graphics/sprite_builtins.h"

#include "core/interp/script_clock.h"
#include "core/interp/script_error.h"
#include "core/interp/script_stack.h"
#include "core/interp/script_thread.h"
#include "graphics/fill_copy.h"
#include "graphics/invalidate.h"
#include "graphics/presentation_seam.h"
#include "graphics/sprite.h"
#include "graphics/sprite_animate.h"
#include "graphics/sprite_builtins_internal.h"
#include "graphics/sprite_compose.h"

// Carries out the script calls that create, move, clip, paste and free sprites. Handles are
// resolved through SpriteArg or PageArg, which report a missing object if given a message and
// return null; the handler then gives the script 0. A move is only recorded in the sprite here:
// the update functions apply it later, and the wait calls repeat until the recorded state has
// ended. A finished handler has pushed one result and returns 0, while a wait that must be
// repeated returns 1 with nothing pushed.
SpriteRecord *SpriteArg(const BuiltinCall &c, int k, const char *message) {
  SpriteRecord *s = SpriteFromHandle(ArgInt(c, k));
  if (!s && message) ScriptError("%s", message);
  return s;
}

PageRecord *PageArg(const BuiltinCall &c, int k, const char *message) {
  PageRecord *p = PageFromHandle(ArgInt(c, k));
  if (!p && message) ScriptError("%s", message);
  return p;
}

int PushZero() {
  PushInt(0);
  return 0;
}

// n is the caller's corrected argument count, not c.n, so argument 5 is read only when a full set
// of six was accepted. With fewer, the sprite goes to the front buffer, and a missing front buffer
// is reported like a missing page.
PageRecord *SpriteDestinationArg(const BuiltinCall &c, int32_t n) {
  PageRecord *dest = n >= 6 ? PageFromHandle(ArgInt(c, 5)) : GetFrontBuffer();
  if (!dest) ScriptError("sprite_create : 転送先ページが存在しません");
  return dest;
}

SpriteRecord *MakeSprite(PageRecord *source, int32_t x, int32_t y, int32_t w, int32_t h, PageRecord *dest) {
  // Frame layout divides by the clip size: a sprite is at least 1 by 1.
  return CreateSprite(source, x, y, w < 1 ? 1 : w, h < 1 ? 1 : h, dest);
}

namespace {

const char kCreateCount[] =
    "sprite_create : パラメータは１個か５個か６個(_no, _x, _y, _xl, _y, _topage)のどれかにして下さい";
const char kNoSize[] = "sprite_create : 大きさが０以下のスプライトは作成できません";

// Waits of the move, frame and level animations: repeated on the next tick while the
// state is running, except for the main thread while invalidation is disabled.
int WaitWhile(int running) {
  // While invalidation is disabled the main thread (id 0) never waits here, so a running animation
  // cannot hold it up.
  CallFrame *f = CurrentFrame();
  if (running && !(CurrentThread()->id == 0 && GetInvalidateDisable() != 0)) {
    // The addition is done unsigned because the frame time may wrap. Wake times 0 and -1 are
    // avoided: 0 is what a finished wait stores below, so a frame time of -1 gives 1 instead of 0,
    // and a frame time of -2 gives -2 instead of -1.
    int32_t wake = int32_t(uint32_t(GetFrameTime()) + 1u);
    f->wakeTime = wake == 0 ? 1 : wake == -1 ? -2 : wake;
    return 1;
  }
  f->wakeTime = 0;
  return PushZero();
}

int CreateFromPage(const BuiltinCall &c, int transform) {
  int32_t n = c.n;
  if (n != 1 && n != 5 && n != 6) {
    ScriptError("%s", kCreateCount);
    // After the report the call goes on with the nearest usable form: 2 to 4 arguments count as
    // the page alone, 7 or more as the full six.
    n = n < 5 ? 1 : 6;
  }
  PageRecord *page = PageArg(c, 0, "sprite_create : ページが存在しません");
  if (!page) return PushZero();
  PageRecord *dest = SpriteDestinationArg(c, n);
  if (!dest) return PushZero();
  // With the page alone, the clip is the whole page and starts at its origin.
  int32_t x = 0, y = 0, w = page->width, h = page->height;
  if (n >= 5) {
    x = ArgInt(c, 1);
    y = ArgInt(c, 2);
    w = ArgInt(c, 3);
    h = ArgInt(c, 4);
    // The size is only reported here; MakeSprite raises it to 1, so a width of 0 still gives a
    // sprite one pixel wide.
    if (w <= 0 || h <= 0) ScriptError("%s", kNoSize);
  }
  SpriteRecord *s = MakeSprite(page, x, y, w, h, dest);
  if (s && transform) s->transform = 1;
  PushInt(s ? s->handle : 0);
  return 0;
}

int SpriteCreate(const BuiltinCall &c) { return CreateFromPage(c, 0); }
int SpriteCreateExt(const BuiltinCall &c) { return CreateFromPage(c, 1); }

int SpriteRelease(const BuiltinCall &c) {
  SpriteRecord *s = SpriteArg(c, 0, "sprite_release : スプライトが存在しません");
  if (!s) return PushZero();
  // The area must be invalidated while the record still exists, since it is worked out from the
  // sprite's position, clip and buffer.
  InvalidateSpriteArea(s);
  // Auto-release frees the source only when nothing else draws with it and the sprite
  // itself goes (a kept sprite stays, and so does its source).
  if (s->autoRelease && !s->keep) {
    // The alpha page is looked up before anything is released, because it can only be reached
    // through the source. Each page is tested by itself, so one that another sprite uses survives
    // even if the other is released.
    PageRecord *source = s->source, *alpha = source ? source->alphaPage : nullptr;
    if (alpha && !IsPageUsedBySprites(alpha, s)) ReleasePage(alpha, 0);
    if (source && !IsPageUsedBySprites(source, s)) ReleasePage(source, 0);
  }
  FreeSprite(s);
  return PushZero();
}

int SpritePageAutoRelease(const BuiltinCall &c) {
  if (SpriteRecord *s = SpriteArg(c, 0, "sprite_page_auto_release : スプライトが存在しません")) s->autoRelease = 1;
  return PushZero();
}

int SpriteClip(const BuiltinCall &c) {
  SpriteRecord *s = SpriteArg(c, 0, "sprite_clip: スプライトが存在しません");
  if (!s) return PushZero();
  int32_t w = ArgInt(c, 3), h = ArgInt(c, 4);
  if (w <= 0 || h <= 0) ScriptError("%s", kNoSize);
  s->clipX = ArgInt(c, 1);
  s->clipY = ArgInt(c, 2);
  // Sizes below 1 are stored as 1 even after the report, because the frame layout divides by the
  // clip size.
  s->clipW = w < 1 ? 1 : w;
  s->clipH = h < 1 ? 1 : h;
  InvalidateSpriteArea(s);
  return PushZero();
}

int SpriteSetSmoothAnimation(const BuiltinCall &c) {
  SpriteRecord *s = SpriteArg(c, 0, "ps_sprite_set_smooth_animation: スプライトが存在しません");
  // A second call stops here, so the cross-fade page is created once and is not replaced or
  // leaked.
  if (!s || s->crossfade) return PushZero();
  s->crossfade = 1;
  s->newFrame = 1;
  // Nothing of the clip outside the source is ever shown: the page is at most the source's size.
  int32_t w = s->clipW < s->source->width ? s->clipW : s->source->width;
  // The smaller extent wins on each axis: a clip 300 high on a source 200 high gives a page 200
  // high.
  int32_t h = s->clipH < s->source->height ? s->clipH : s->source->height;
  s->crossfadePage = CreatePage24(w, h, s->keep);
  if (UsableAlphaPage(s->source)) {
    PageRecord *alpha = CreatePage8(w, h, s->keep);
    Rect all = {0, 0, w, h};
    // The mask starts at 255 throughout, the opposite end from a mask cleared to 0, which is
    // opaque.
    FillPageRect(alpha, &all, 255);
    SetPageAlpha(s->crossfadePage, alpha, 1);
  }
  return PushZero();
}

int SpriteMove(const BuiltinCall &c) {
  SpriteRecord *s = SpriteArg(c, 0, "sprite_move : スプライトが存在しません");
  if (!s) return PushZero();
  // Invalidates the place the sprite occupies now, before the move fields are overwritten.
  InvalidateSpriteArea(s);
  int64_t sx = s->x, sy = s->y;
  // A move of duration 0 stays pending until the next update, so x and y are still the old
  // position. The new move must start from the jump's target: after a jump from 0 to 100, a move
  // to 150 in the same frame starts at 100 with distance 50.
  if (s->moveState == MOVE_MOVING && s->moveDuration == 0) {  // a jump not applied yet
    sx = s->moveStartX + s->moveDistX;
    sy = s->moveStartY + s->moveDistY;
  }
  // One argument carries both the duration and the easing bits, which the two masks separate
  // below.
  const uint32_t word = uint32_t(ArgInt(c, 3));
  s->moveStartX = sx;
  s->moveStartY = sy;
  // The subtraction is done in 64 bits, since the distance between two int32 positions can exceed
  // the int32 range.
  s->moveDistX = int64_t(ArgInt(c, 1)) - sx;
  s->moveDistY = int64_t(ArgInt(c, 2)) - sy;
  s->moveDuration = int32_t(word & EASE_DURATION_MASK);
  s->moveEasing = word & EASE_MASK;
  s->moveState = MOVE_MOVING;
  s->moveStart = GetFrameTime();
  return PushZero();
}

int SpriteMoveWait(const BuiltinCall &c) {
  SpriteRecord *s = SpriteArg(c, 0, "sprite_move_wait : スプライトが存在しません");
  if (!s) {
    // The sprite may have been released between two repeats of the wait, so the wake time left by
    // the earlier repeat is cleared.
    CurrentFrame()->wakeTime = 0;
    return PushZero();
  }
  return WaitWhile(s->moveState == MOVE_MOVING);
}

int32_t Clamp32(int64_t v) { return v > 0x7FFFFFFF ? 0x7FFFFFFF : v < -0x7FFFFFFFll - 1 ? int32_t(0x80000000u) : int32_t(v); }

int SpriteGetPos(const BuiltinCall &c, int yAxis) {
  SpriteRecord *s = SpriteArg(c, 0, yAxis ? "sprite_get_pos_y : スプライトが存在しません" : "sprite_get_pos_x : スプライトが存在しません");
  if (!s) return PushZero();
  // During a timed move the script sees the current position. With duration 0 it sees start plus
  // distance, so a jump to 100 reads back as 100 even before an update has applied it.
  if (s->moveDuration != 0) PushInt(yAxis ? s->y : s->x);
  else PushInt(Clamp32(yAxis ? s->moveStartY + s->moveDistY : s->moveStartX + s->moveDistX));
  return 0;
}

int SpriteGetPosX(const BuiltinCall &c) { return SpriteGetPos(c, 0); }
int SpriteGetPosY(const BuiltinCall &c) { return SpriteGetPos(c, 1); }

int SpriteIsMove(const BuiltinCall &c) {
  SpriteRecord *s = SpriteArg(c, 0, "is_sprite_move : スプライトが存在しません");
  PushInt(s && s->moveState == MOVE_MOVING ? 1 : 0);
  return 0;
}

int SpritePaste(const BuiltinCall &c) {
  SpriteRecord *s = SpriteArg(c, 0, "sprite_paste : スプライトが存在しません");
  if (!s) return PushZero();
  PageRecord *target = PageArg(c, 1, "sprite_paste : 出力先ページが存在しません");
  if (!target) return PushZero();
  // Brings the position up to date first, so that a pending jump counts for this paste.
  UpdateSpriteMove(s);
  // A renderTime of 0 marks a transform buffer that has to be rendered, so a sprite pasted right
  // after creation or a scale change gets its image here.
  if (s->transform && s->renderTime == 0) UpdateSprite(s);
  if (s->hide != 0 || s->level == 255 || (s->transform && !s->buffer)) return PushZero();
  // The position is taken from the call only if both coordinates are present; otherwise the
  // sprite's own is used.
  const int given = c.n >= 4;
  const PageRecord *src = s->source;
  int64_t sx = s->clipX, sy = s->clipY, w = s->clipW, h = s->clipH;
  int64_t dx = given ? ArgInt(c, 2) : s->x, dy = given ? ArgInt(c, 3) : s->y;
  if (s->transform) {
    src = s->buffer;
    sx = sy = 0;
    w = s->bufferW;
    h = s->bufferH;
    // For a transformed sprite the given point is the centre of the image: x 100 with a buffer 64
    // wide puts the left edge at 68. The buffer's own bufferX and bufferY are used as the top left
    // corner directly.
    dx = given ? dx - s->bufferW / 2 : s->bufferX;
    dy = given ? dy - s->bufferH / 2 : s->bufferY;
  }
  Rect whole = {0, 0, target->width, target->height}, sr, dr;
  // A result of 0 means that something remains after clipping to the source and the target; only
  // that rectangle is drawn and invalidated.
  if (ClipSpriteBlit(src, sx, sy, w, h, target, dx, dy, whole, &sr, &dr) == 0) {
    BlitSpriteRect(src, &sr, target, &dr, s->level);
    InvalidatePageRect(target, dr.x, dr.y, dr.w, dr.h);
  }
  return PushZero();
}

int SpriteIsExist(const BuiltinCall &c) {
  // Reports no error for a bad handle, so scripts can use this call to test one.
  PushInt(IsNotSprite(ArgInt(c, 0)) ? 0 : 1);
  return 0;
}

int SpriteGetPage(const BuiltinCall &c) {
  SpriteRecord *s = SpriteArg(c, 0, "ps_sprite_get_page: スプライトが存在しません");
  PushInt(s ? PageHandle(s->source) : 0);
  return 0;
}

int SpriteLenX(const BuiltinCall &c) {
  SpriteRecord *s = SpriteArg(c, 0, "sprite_len_x : スプライトが存在しません");
  PushInt(s ? s->clipW : 0);
  return 0;
}

int SpriteLenY(const BuiltinCall &c) {
  SpriteRecord *s = SpriteArg(c, 0, "sprite_len_y : スプライトが存在しません");
  PushInt(s ? s->clipH : 0);
  return 0;
}

int InvalidateRect(const BuiltinCall &c) {
  PageRecord *p = PageArg(c, 0, "invalidate_rect : ページが存在しません");
  if (!p) return PushZero();
  // An incomplete rectangle is ignored and the whole page is invalidated.
  if (c.n < 5) InvalidatePageRect(p, 0, 0, p->width, p->height);
  else InvalidatePageRect(p, ArgInt(c, 1), ArgInt(c, 2), ArgInt(c, 3), ArgInt(c, 4));
  return PushZero();
}

int InvalidateDisable(const BuiltinCall &) {
  // Besides its effect on drawing, a non-zero disable state makes WaitWhile end the main thread's
  // waits at once.
  DisableInvalidate();
  return PushZero();
}

int InvalidateEnable(const BuiltinCall &) {
  EnableInvalidate();
  return PushZero();
}

const BuiltinEntry kSpriteBuiltins[] = {
    BUILTIN("sprite_create", "i...", SpriteCreate),
    BUILTIN("sprite_create_ext", "i...", SpriteCreateExt),
    BUILTIN("sprite_release", "i", SpriteRelease),
    BUILTIN("sprite_page_auto_release", "i", SpritePageAutoRelease),
    BUILTIN("sprite_clip", "iiiii", SpriteClip),
    BUILTIN("sprite_set_smooth_animation", "i", SpriteSetSmoothAnimation),
    BUILTIN("sprite_move", "iii[i]", SpriteMove),
    BUILTIN("sprite_move_wait", "i", SpriteMoveWait),
    BUILTIN("sprite_get_pos_x", "i", SpriteGetPosX),
    BUILTIN("sprite_get_pos_y", "i", SpriteGetPosY),
    BUILTIN("sprite_is_move", "i", SpriteIsMove),
    BUILTIN("sprite_paste", "ii[ii]", SpritePaste),
    BUILTIN("sprite_is_exist", "i", SpriteIsExist),
    BUILTIN("sprite_get_page", "i", SpriteGetPage),
    BUILTIN("sprite_len_x", "i", SpriteLenX),
    BUILTIN("sprite_len_y", "i", SpriteLenY),
    BUILTIN("invalidate_rect", "i[iiii]", InvalidateRect),
    BUILTIN("invalidate_disable", "", InvalidateDisable),
    BUILTIN("invalidate_enable", "", InvalidateEnable),
};

}  // namespace

// Gives the animation built-ins the same wait rule, as WaitWhile itself is local to this file.
int SpriteWaitWhile(int running) { return WaitWhile(running); }

void RegisterSpriteCoreBuiltins() {
  RegisterBuiltins(kSpriteBuiltins, int(sizeof kSpriteBuiltins / sizeof kSpriteBuiltins[0]));
  RegisterSpriteAnimBuiltins();
  RegisterSpriteOrderBuiltins();
}
