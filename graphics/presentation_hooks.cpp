// The presentation's window door on the real main window. Without a main window
// nothing is invalidated: InvalidateRect with no window would repaint every window.
#include "graphics/presentation_hooks.h"

#include <windows.h>

#include "core/platform/main_window.h"
#include "graphics/presentation.h"
#include "graphics/presentation_paint.h"
#include "graphics/screen_steering.h"

static void InvalidateWindowRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  HWND w = GetMainWindow();
  if (!w) return;
  RECT r{left, top, right, bottom};
  InvalidateRect(w, &r, FALSE);
}

static void InvalidateClient(int32_t erase) {
  if (HWND w = GetMainWindow()) InvalidateRect(w, nullptr, erase ? TRUE : FALSE);
}

static void RegisterPaint() { AddWindowHook(PaintHook); }

static void DeselectAtExit() { SetFrontBuffer(nullptr); }

void InstallPresentationHooks() {
  SetPresentationWindow(PresentationWindow{InvalidateWindowRect, InvalidateClient, RegisterPaint});
  SetPageFreeHook(PresentationPageFreed);
  SetFrontBufferReleaseHook(DeselectAtExit);
  SetScreenSteering(ScreenSteering{SetScreenShift, SetScreenLayout});
}
