// The engine's wiring of the sprites: the interpreter's frame calls and the
// configuration keys the sprites read.
#include "core/config/config_keys.h"
#include "core/interp/interp_hooks.h"
#include "graphics/invalidate.h"
#include "graphics/sprite_builtins.h"
#include "graphics/sprite_compose.h"
#include "graphics/sprite_config.h"

static SpriteConfig FromConfigKeys() {
  return SpriteConfig{GetClientWidth(), GetClientHeight(), ConfigKeyInt(CFG_MAX_FPS)};
}

static int FrameLimiterHook(int request) { return FrameLimiterTick(request); }
static int InvalidateDisableHook() { return GetInvalidateDisable(); }

void InstallSpriteHooks() {
  FrameHooks &h = Hooks().frame;
  h.frameLimiterTick = FrameLimiterHook;
  h.updateSprites = UpdateSprites;
  h.getInvalidateDisable = InvalidateDisableHook;
  SetSpriteConfigSource(FromConfigKeys);
}
