// The font built-ins (fontout_*, load_font, set_anti_use, set_font_cache) and the
// text layer's wiring: one table registered with the dispatcher, and the hooks that
// free a thread's style stack when the thread is reset.
#pragma once

void RegisterFontBuiltins();
void InstallFontHooks();
// The Windows build's answers for the text host (registry settings, cached
// configuration keys); nothing natively.
void InstallFontHostDefaults();
