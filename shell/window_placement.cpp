// The main window's opening position and size.
#include "shell/window_placement.h"

PlacementScreen PlacementScreenFrom(int32_t virtualLeft, int32_t virtualTop, int32_t virtualWidth,
                                    int32_t virtualHeight, int32_t screenWidth, int32_t screenHeight) {
  PlacementScreen s;
  s.left = virtualLeft;
  s.top = virtualTop;
  s.right = (screenWidth > virtualWidth ? screenWidth : virtualWidth) + virtualLeft;
  s.bottom = (screenHeight > virtualHeight ? screenHeight : virtualHeight) + virtualTop;
  return s;
}

Placement PlaceMainWindow(const PlacementRequest &r) {
  Placement p;
  p.x = r.winPosX;
  p.y = r.winPosY;
  p.width = r.frameWidth;
  p.height = r.frameHeight;
  p.positionRejected = 0;
  // Most of the window outside the screens on the left, or nearly all of it beyond
  // the right edge: the saved place is of another screen layout.
  const int64_t x = r.winPosX, w = r.clientWidth, h = r.clientHeight;
  if (x < r.screen.left - (4 * w) / 5 || x > r.screen.right - w / 5) {
    p.x = p.y = PLACEMENT_DEFAULT;
    p.positionRejected = 1;
  } else {
    int64_t top = r.winPosY > r.screen.top ? r.winPosY : r.screen.top;
    const int64_t lowest = r.screen.bottom - h / 3;
    if (top >= lowest) top = lowest;
    p.y = int32_t(top);
  }
  p.height += r.statusBarHeight;
  if (!r.saveScreenpos) {
    p.x = p.y = PLACEMENT_DEFAULT;
    p.width = p.height = 0;
  }
  return p;
}
