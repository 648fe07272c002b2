// The sprites' configuration source with its defaults.
#include "graphics/sprite_config.h"

static SpriteConfigSource g_source;

void SetSpriteConfigSource(SpriteConfigSource source) { g_source = source; }

SpriteConfig GetSpriteConfig() { return g_source ? g_source() : SpriteConfig{640, 480, 1000}; }
