// The engine's wiring of the presentation: the main window as its window, the paint
// hook, the page layer's release notices and the steering built-ins' calls.
#pragma once

void InstallPresentationHooks();
