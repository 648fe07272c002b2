// The sprite built-ins as the dispatcher calls them, and the interpreter's calls into
// the sprites (frame limiter, per-frame pass, invalidate-disable counter).
#pragma once

// Every sprite built-in but the picture-file ones (which need the picture cache).
void RegisterSpriteCoreBuiltins();
// All of them, sprite_create_file and sprite_create_file_ext included.
void RegisterSpriteBuiltins();
// The interpreter's frame calls and the configuration source (engine and dvrun).
void InstallSpriteHooks();
