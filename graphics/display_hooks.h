// The engine's wiring of the display modes: the real display layer, the interpreter's
// screen-mode entries and the cursor tracking of the full-screen menu, and the display
// built-ins (full_screen_width, full_screen_height, client_view_window,
// client_display_window).
#pragma once

void UseRealDisplayLayer();
void InstallDisplayModeHooks();
void RegisterDisplayBuiltins();
