// The engine's wiring of the sprites: the interpreter's frame calls and the
// configuration keys the sprites read, and what the page built-ins ask of the sprites.
#include "core/config/config_keys.h"
#include "core/interp/interp_hooks.h"
#include "graphics/invalidate.h"
#include "graphics/page_users.h"
#include "graphics/sprite.h"
#include "graphics/sprite_builtins.h"
#include "graphics/sprite_compose.h"
#include "graphics/sprite_config.h"

static SpriteConfig FromConfigKeys() {
  return SpriteConfig{GetClientWidth(), GetClientHeight(), ConfigKeyInt(CFG_MAX_FPS)};
}

static int FrameLimiterHook(int request) { return FrameLimiterTick(request); }
static int InvalidateDisableHook() { return GetInvalidateDisable(); }

static int32_t PageHeldBySprites(const PageRecord *page) { return IsPageUsedBySprites(page, nullptr); }

static PageRecord *SourceOfSprite(int32_t handle) {
  SpriteRecord *s = SpriteFromHandle(handle);
  return s ? s->source : nullptr;
}

void InstallSpriteHooks() {
  FrameHooks &h = Hooks().frame;
  h.frameLimiterTick = FrameLimiterHook;
  h.updateSprites = UpdateSprites;
  h.getInvalidateDisable = InvalidateDisableHook;
  SetSpriteConfigSource(FromConfigKeys);
  SetPageUserQueries(PageUserQueries{PageHeldBySprites, SourceOfSprite});
}
