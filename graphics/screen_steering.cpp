// The presentation's steering calls as installed, and the zoom built-in's arithmetic.
#include "graphics/screen_steering.h"

#include <math.h>

// Keeps the installed steering calls and forwards shift and layout values to those that are set.
// ZoomLayoutFor only computes a layout; handing it to SteerScreenLayout is left to its caller.
static ScreenSteering g_steering;

void SetScreenSteering(const ScreenSteering &steering) { g_steering = steering; }

void SteerScreenShift(int32_t x, int32_t y) {
  if (g_steering.setScreenShift) g_steering.setScreenShift(x, y);
}

void SteerScreenLayout(int32_t x, int32_t y, int32_t width, int32_t height, double scaleX, double scaleY) {
  if (g_steering.setScreenLayout) g_steering.setScreenLayout(x, y, width, height, scaleX, scaleY);
}

static int32_t Clamp32(int64_t v) { return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : int32_t(v); }

int32_t ZoomLayoutFor(double factor, int32_t clientWidth, int32_t clientHeight, ZoomLayout *out) {
  if (!isfinite(factor)) return -1;
  const double limit = double(int64_t(1) << 30);
  double t = trunc(factor * 1000.0);
  // Limited while still a double, because converting an out-of-range double to an integer is
  // undefined.
  t = t > limit ? limit : t < -limit ? -limit : t;
  int64_t f = int64_t(t);
  // Factor 0.125 gives 125, lowered to 124; for a width of 640, x is then -(640 - 124) / 2 = -258.
  if (f % 2 != 0) f -= 1;
  out->x = Clamp32(-(int64_t(clientWidth) - f) / 2);
  out->y = Clamp32(-(int64_t(clientHeight) - f) / 2);
  out->width = clientWidth;
  out->height = clientHeight;
  out->scale = double(f);
  return 0;
}
