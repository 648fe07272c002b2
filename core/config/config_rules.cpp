// The small numeric rules behind the screen-related configuration getters.
#include "core/config/config_keys.h"

int32_t AspectClassFor(int32_t width, int32_t height) {
  if (height <= 0) return 0;
  int64_t ratio = int64_t(width) * 100 / height;
  return ratio <= 135 ? 0 : ratio < 175 ? 1 : 2;
}

// The design counts as wide-friendly (1) when its aspect is at most 1.35; a design
// height that is not positive has no aspect and keeps the default 1.
int32_t DefaultIsWideFor(int32_t clientWidth, int32_t clientHeight) {
  if (clientHeight <= 0) return 1;
  return int64_t(clientWidth) * 100 / clientHeight <= 135 ? 1 : 0;
}

int32_t ScaleModeFor(int32_t clientWidth, int32_t registryValue, int32_t seenScreenWidth) {
  if (clientWidth < 1280) return 0;
  int32_t mode = registryValue;
  if (seenScreenWidth < 1280 && mode < 1) mode = 1;
  if (seenScreenWidth < 1024 && mode <= 2) mode = 2;
  return mode;
}
