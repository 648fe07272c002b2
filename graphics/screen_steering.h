// The two built-ins that steer the presentation instead of a page (the display shift
// and the zoom) hand their values to it through these calls, which the presentation
// installs; until then the values are dropped.
#pragma once
#include <stdint.h>

struct ScreenSteering {
  void (*setScreenShift)(int32_t x, int32_t y);
  void (*setScreenLayout)(int32_t x, int32_t y, int32_t width, int32_t height, double scaleX, double scaleY);
};

void SetScreenSteering(const ScreenSteering &steering);  // null members drop their values
void SteerScreenShift(int32_t x, int32_t y);
void SteerScreenLayout(int32_t x, int32_t y, int32_t width, int32_t height, double scaleX, double scaleY);

// grp_zoom's layout for a factor and the design client size: f = factor * 1000
// truncated toward zero and lowered by 1 when odd; offsets -(width - f) / 2 and
// -(height - f) / 2, the client size, and f as both scales. -1 for a factor that is
// not finite (nothing is steered then); f is held within +-2^30.
struct ZoomLayout {
  int32_t x, y, width, height;
  double scale;
};
int32_t ZoomLayoutFor(double factor, int32_t clientWidth, int32_t clientHeight, ZoomLayout *out);
