// The configuration the sprites read: the design client size (cell grid, transform
// buffers) and the frame-rate cap. The engine answers from its configuration keys;
// without a source the defaults 640 by 480 and MAX_FPS 1000 answer.
#pragma once
#include <stdint.h>

struct SpriteConfig {
  int32_t clientWidth, clientHeight, maxFps;
};

typedef SpriteConfig (*SpriteConfigSource)();
void SetSpriteConfigSource(SpriteConfigSource source);
SpriteConfig GetSpriteConfig();
