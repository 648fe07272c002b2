// Volume conversion for the DirectSound layer.
#include "sound/volume_db.h"

#include <math.h>

// Turns a volume ratio into hundredths of a decibel, 500 of 1000 giving -602, and keeps repeated
// values apart.
int32_t VolumeToDb(int32_t a, int32_t b) {
  if (b <= 0) return 0;
  if (a <= 0) return DS_VOLUME_MIN;
  double db = 20.0 * 100.0 * log10(static_cast<double>(a) / static_cast<double>(b));
  if (db <= DS_VOLUME_MIN) return DS_VOLUME_MIN;
  if (db >= DS_VOLUME_MAX) return DS_VOLUME_MAX;
  return static_cast<int32_t>(db);
}

int32_t VolumeStepFrom(int32_t last, int32_t wanted) {
  if (wanted != last) return wanted;
  int32_t v = last - 1;
  if (v < DS_VOLUME_MIN) v = DS_VOLUME_MIN;
  // At -10000 the clamp cancels the step, so -9999 is returned.
  if (v == last) v = last + 1;
  return v;
}
