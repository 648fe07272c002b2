// Volume conversion, the never-twice volume rule and the fast-voice compressor.
#include <math.h>

#include <gtest/gtest.h>

#include "sound/fast_voice.h"
#include "sound/volume_db.h"

TEST(Volume, PerMilleToHundredthsOfDecibel) {
  const struct {
    int32_t a, b, db;
  } cases[] = {{1000, 1000, 0}, {500, 1000, -602}, {100, 1000, -2000}, {1, 1000, -6000},
               {0, 1000, -10000}, {-5, 1000, -10000}, {2000, 1000, 0}, {300, 0, 0}};
  for (const auto &c : cases) EXPECT_EQ(c.db, VolumeToDb(c.a, c.b)) << c.a << "/" << c.b;
}

TEST(Volume, NeverSendsTheSameValueTwice) {
  const struct {
    int32_t last, wanted, sent;
  } cases[] = {{-602, -602, -603}, {-10000, -10000, -9999}, {0, 0, -1}, {0, -602, -602}, {-603, -602, -602}};
  for (const auto &c : cases) EXPECT_EQ(c.sent, VolumeStepFrom(c.last, c.wanted)) << c.last << " " << c.wanted;
}

TEST(FastVoice, HalvesAtFallingZeroCrossings) {
  // Without crossings every segment is 256 samples: drop, keep, drop, keep ...
  std::vector<int16_t> flat(2048, 100), out(2048);
  ASSERT_EQ(768u, FastVoiceCompress(flat.data(), flat.size(), out.data()));

  // A 200 Hz tone at 22.05 kHz: segments end just after a falling crossing, and the
  // output is every second segment of the input.
  std::vector<int16_t> tone(17640);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>(8000 * sin(2 * 3.14159265358979 * 200 * i / 22050.0 + 0.3));
  out.assign(tone.size(), 0);
  size_t n = FastVoiceCompress(tone.data(), tone.size(), out.data());
  out.resize(n);
  EXPECT_GT(n, tone.size() * 2 / 5);
  EXPECT_LT(n, tone.size() * 3 / 5);
  size_t r = 0, k = 0;
  bool dropping = true;
  while (k < n) {  // walk the input the same way and check each kept segment
    size_t end = r + 256;
    int best = -1;
    for (size_t j = r + 256; j <= r + 510; ++j)
      if (tone[j] >= 0 && tone[j + 1] < 0 && tone[j] - tone[j + 1] > best) best = tone[j] - tone[j + 1], end = j + 1;
    ASSERT_GE(tone[end - 1], 0);
    ASSERT_LT(tone[end], 0);
    if (!dropping) {
      ASSERT_TRUE(std::equal(tone.begin() + r, tone.begin() + end, out.begin() + k));
      k += end - r;
    }
    r = end;
    dropping = !dropping;
  }
  // Shorter than one window: nothing to compress, written unchanged.
  std::vector<int16_t> shortBlock(300, 7), same(300);
  EXPECT_EQ(300u, FastVoiceCompress(shortBlock.data(), shortBlock.size(), same.data()));
  EXPECT_TRUE(same == shortBlock);
}
