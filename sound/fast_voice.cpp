// Time compression for fast voice playback.
#include "sound/fast_voice.h"

#include <string.h>

// Length of the segment at r: up to the falling zero crossing with the largest drop
// among r+256 .. r+510 (the first of equal drops), or 256 when there is none.
static size_t SegmentAt(const int16_t *s, size_t r) {
  size_t best = 0;
  int bestDrop = -1;
  for (size_t k = r + FAST_VOICE_SEGMENT; k <= r + FAST_VOICE_WINDOW - 2; ++k) {
    if (s[k] >= 0 && s[k + 1] < 0) {
      int drop = s[k] - s[k + 1];
      if (drop > bestDrop) {
        bestDrop = drop;
        best = k;
      }
    }
  }
  return bestDrop < 0 ? static_cast<size_t>(FAST_VOICE_SEGMENT) : best + 1 - r;
}

size_t FastVoiceCompress(const int16_t *in, size_t count, int16_t *out) {
  if (count < FAST_VOICE_WINDOW) {
    memcpy(out, in, count * sizeof *in);
    return count;
  }
  size_t r = 0, n = 0;
  while (count - r >= FAST_VOICE_WINDOW) {
    r += SegmentAt(in, r);  // dropped
    if (count - r < FAST_VOICE_WINDOW) break;
    size_t length = SegmentAt(in, r);
    memcpy(out + n, in + r, length * sizeof *in);
    n += length;
    r += length;
  }
  return n;
}
