// Sprite built-ins of the drawing order and visibility: the four priority moves with
// their groups, and the hide counters of sprite_push and sprite_pop.
#include <stdint.h>

#include "core/interp/script_error.h"
#include "graphics/invalidate.h"
#include "graphics/sprite.h"
#include "graphics/sprite_animate.h"
#include "graphics/sprite_builtins_internal.h"

namespace {

// Changes which sprites are drawn over others and which are drawn at all, by relinking the shared
// sprite list or stepping a counter in each record. The list runs from the top sprite through down
// to the bottom one, and recomposition draws it from the bottom up, skipping sprites whose hide is
// not 0. The priority handlers differ only in the Placement they give MovePriority, and the two
// hide handlers share HideStep. Each handler pushes 0 as its result, even after a refused handle.
enum Placement { TOP_OF_GROUP, BOTTOM_OF_GROUP, ABOVE_ONE, BELOW_ONE };

struct PriorityNames {
  const char *first, *second;
};

int MovePriority(const BuiltinCall &c, Placement where, const PriorityNames &names) {
  SpriteRecord *s = SpriteArg(c, 0, names.first);
  if (!s) return PushZero();
  const int above = where == TOP_OF_GROUP || where == ABOVE_ONE;
  if (c.n < 2) {
    // With one argument the sprite goes to the very top or bottom of the list and keeps its group.
    UnlinkSprite(s);
    if (above) InsertSpriteAbove(s, nullptr);
    else InsertSpriteBelow(s, nullptr);
    InvalidateSpriteArea(s);
    return PushZero();
  }
  SpriteRecord *other = SpriteArg(c, 1, names.second);
  if (!other || other == s) return PushZero();  // a sprite placed against itself stays
  // Unlinking comes before the walk: if s were still linked in the same group, the walk could end
  // on s and link it to itself.
  UnlinkSprite(s);
  SpriteRecord *at = other;
  // The walk covers only adjacent members: with groups 1, 2, 1 from the top, starting at the
  // lowest sprite stops there.
  if (where == TOP_OF_GROUP)
    while (at->up && at->up->group == other->group) at = at->up;
  if (where == BOTTOM_OF_GROUP)
    while (at->down && at->down->group == other->group) at = at->down;
  if (above) InsertSpriteAbove(s, at);
  else InsertSpriteBelow(s, at);
  // The single moves join the group too.
  s->group = other->group;
  InvalidateSpriteArea(s);
  return PushZero();
}

int PriorityHigh(const BuiltinCall &c) {
  return MovePriority(c, TOP_OF_GROUP, {"sprite_priority_high : 第１パラメータのスプライトが存在しません",
                                        "sprite_priority_high : 第２パラメータのスプライトが存在しません"});
}
int PriorityLow(const BuiltinCall &c) {
  return MovePriority(c, BOTTOM_OF_GROUP, {"sprite_priority_low : 第１パラメータのスプライトが存在しません",
                                           "sprite_priority_low : 第２パラメータのスプライトが存在しません"});
}
int PriorityHighSingle(const BuiltinCall &c) {
  return MovePriority(c, ABOVE_ONE, {"sprite_priority_high_single : 第１パラメータのスプライトが存在しません",
                                     "sprite_priority_high_single : 第２パラメータのスプライトが存在しません"});
}
int PriorityLowSingle(const BuiltinCall &c) {
  return MovePriority(c, BELOW_ONE, {"sprite_priority_low_single : 第１パラメータのスプライトが存在しません",
                                     "sprite_priority_low_single : 第２パラメータのスプライトが存在しません"});
}

// Hide counters saturate instead of wrapping into a visible value.
void Push(SpriteRecord *s) {
  if (s->hide > INT32_MIN) --s->hide;
}

void Pop(SpriteRecord *s) {
  // Two pushes give -2, so the first pop leaves -1, still hidden, and the second reaches 0;
  // further pops stay at 0.
  s->hide = s->hide >= 0 ? 0 : s->hide + 1;
  if (s->hide == 0) InvalidatePageRect(s->source, s->clipX, s->clipY, s->clipW, s->clipH);
}

template <void (*step)(SpriteRecord *)>
int HideStep(const BuiltinCall &c, const char *invalid) {
  if (c.n == 0) {
    // The steps leave the links alone, so following down afterwards is sound.
    for (SpriteRecord *s = FirstSprite(); s; s = s->down) step(s);
  } else if (c.n == 1) {
    if (SpriteRecord *s = SpriteArg(c, 0, invalid)) step(s);
  }
  return PushZero();
}

int SpritePush(const BuiltinCall &c) { return HideStep<Push>(c, "sprite_push: スプライトが存在しません"); }
int SpritePop(const BuiltinCall &c) { return HideStep<Pop>(c, "sprite_pop: スプライトが存在しません"); }

const BuiltinEntry kSpriteOrderBuiltins[] = {
    BUILTIN("sprite_priority_high", "i[i]", PriorityHigh),
    BUILTIN("sprite_priority_low", "i[i]", PriorityLow),
    BUILTIN("sprite_priority_high_single", "i[i]", PriorityHighSingle),
    BUILTIN("sprite_priority_low_single", "i[i]", PriorityLowSingle),
    BUILTIN("sprite_push", "[i]", SpritePush),
    BUILTIN("sprite_pop", "[i]", SpritePop),
};

}  // namespace

void RegisterSpriteOrderBuiltins() {
  RegisterBuiltins(kSpriteOrderBuiltins, int(sizeof kSpriteOrderBuiltins / sizeof kSpriteOrderBuiltins[0]));
}
