// Linear congruential generator with the classic C runtime constants, and the feed of
// chosen values that tests put in front of it.
#include "core/util/random.h"

static uint32_t g_randState = 1;

enum { FEED_MAX = 64 };
static int g_feed[FEED_MAX];
static int g_feedCount, g_feedNext;

void RandSeed(uint32_t seed) { g_randState = seed; }

int RandNext() {
  if (g_feedNext < g_feedCount) return g_feed[g_feedNext++];
  g_randState = g_randState * 214013u + 2531011u;
  return static_cast<int>((g_randState >> 16) & 0x7FFFu);
}

uint32_t RandState() { return g_randState; }

void RandFeed(const int *values, int count) {
  if (count < 0) count = 0;
  if (count > FEED_MAX) count = FEED_MAX;
  for (int k = 0; k < count; ++k) g_feed[k] = values[k] & 0x7FFF;
  g_feedCount = count;
  g_feedNext = 0;
}

int RandFedLeft() { return g_feedCount - g_feedNext; }
