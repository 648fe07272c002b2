// The Ogg Vorbis decoder against libvorbisfile's float output (converted the engine's
// way) and oggdec, and its passes: counted loops, intro and loop files, replacements,
// files of another kind or shape, damaged files, and the leftover of a long decode.
#include <math.h>
#include <stdlib.h>

#include <vector>

#include <gtest/gtest.h>

#include "core/datafs/datafile.h"
#include "sound/ogg_decoder.h"
#include "sound/sound_files.h"
#include "tests/support/box_script.h"
#include "tests/support/test_files.h"

namespace {

struct Decoded {
  std::string pcm;
  std::vector<int> events;  // per call
};

// Calls the decoder until it reports its last pass (or calls run out).
Decoded DecodeAll(OggStreamDecoder *d, int32_t wanted, int calls = 400) {
  Decoded out;
  while (calls-- > 0) {
    uint8_t *block = nullptr;
    int32_t n = OggStreamDecode(d, wanted, &block);
    EXPECT_TRUE(block != nullptr);
    if (block) out.pcm.append(reinterpret_cast<char *>(block), static_cast<size_t>(n));
    free(block);
    out.events.push_back(d->events);
    if (d->events & (OGG_EVENT_LAST_PASS | OGG_EVENT_OTHER_KIND)) break;
  }
  return out;
}

std::string OnePass(const char *name) {
  OggStreamDecoder *d = OggStreamOpen(name, "", 0);
  EXPECT_TRUE(d != nullptr) << name;
  if (!d) return "";
  std::string pcm = DecodeAll(d, 35280).pcm;
  OggStreamClose(d);
  return pcm;
}

int16_t SampleAt(const std::string &pcm, size_t i) {
  return static_cast<int16_t>(static_cast<uint8_t>(pcm[2 * i]) | (static_cast<uint8_t>(pcm[2 * i + 1]) << 8));
}

// The largest sample difference over the first bytes of both, and how many differ.
std::string Differences(const std::string &a, const std::string &b, size_t bytes) {
  int worst = 0, count = 0;
  for (size_t i = 0; i < bytes / 2; ++i) {
    int d = abs(SampleAt(a, i) - SampleAt(b, i));
    worst = std::max(worst, d);
    count += d != 0;
  }
  return "worst " + std::to_string(worst) + ", " + std::to_string(count) + " samples differ";
}

// The native build links the host's own libvorbis, so its floats are the reference's:
// equal. The cross build's libvorbis is compiled apart (other compiler and flags), and
// a float that lands next to a step of the truncation may then differ by one: at
// most 1 LSB, in at most one sample in a thousand.
bool MatchesReference(const std::string &pcm, const std::string &ref) {
#ifdef DORVAK_NATIVE
  return pcm.compare(0, ref.size(), ref) == 0;
#else
  size_t count = 0;
  for (size_t i = 0; i < ref.size() / 2; ++i) {
    int d = abs(SampleAt(pcm, i) - SampleAt(ref, i));
    if (d > 1) return false;
    count += d != 0;
  }
  return count * 1000 <= ref.size() / 2;
#endif
}

}  // namespace

TEST(OggDecoder, MatchesReferenceDecodes) {
  for (const char *base : {"ogg_s44", "ogg_m22"}) {
    std::string name = std::string(base) + ".ogg";
    OggStreamDecoder *d = OggStreamOpen(name.c_str(), "", 0);
    ASSERT_TRUE(d != nullptr) << base;
    WaveFormat f;
    OggStreamGetFormat(d, &f);
    EXPECT_EQ(1, f.format_tag);
    EXPECT_EQ(16, f.bits_per_sample);
    EXPECT_EQ(2 * f.channels, f.block_align);
    EXPECT_EQ(f.block_align * f.samples_per_sec, f.avg_bytes_per_sec);
    Decoded all = DecodeAll(d, 35280);
    // The last call ends the only pass; from then on the decoder answers silence.
    ASSERT_FALSE(all.events.empty());
    EXPECT_EQ(OGG_EVENT_PASS_ENDED | OGG_EVENT_LAST_PASS, all.events.back());
    uint8_t *after = nullptr;
    ASSERT_EQ(35280, OggStreamDecode(d, 35280, &after));
    EXPECT_EQ(std::string(35280, '\0'), std::string(reinterpret_cast<char *>(after), 35280));
    free(after);
    OggStreamClose(d);

    // Equal to vorbisfile's floats over their common length; the raw decode may run
    // on to the end of the last block, which vorbisfile trims at the granule position.
    std::string ref = ReadWholeFile(std::string(base) + ".ref.raw");
    ASSERT_FALSE(ref.empty());
    ASSERT_GE(all.pcm.size(), ref.size()) << base;
    EXPECT_LE(all.pcm.size() - ref.size(), 2048u * 2 * f.channels) << base;
    EXPECT_TRUE(MatchesReference(all.pcm, ref)) << base << ": " << Differences(all.pcm, ref, ref.size());
    // Within 2 LSB of oggdec's own rounding to 16 bits.
    std::string oggdec = ReadWholeFile(std::string(base) + ".oggdec.raw");
    ASSERT_EQ(ref.size(), oggdec.size());
    int worst = 0;
    for (size_t i = 0; i < oggdec.size() / 2; ++i) worst = std::max(worst, abs(SampleAt(all.pcm, i) - SampleAt(oggdec, i)));
    EXPECT_LE(worst, 2) << base;
  }
}

TEST(OggDecoder, CountedLoopsIntroLoopAndReplacement) {
  const std::string intro = OnePass("ogg_short.ogg"), loop = OnePass("ogg_loop.ogg");
  ASSERT_FALSE(intro.empty());
  ASSERT_FALSE(loop.empty());

  // Three passes in all: the same data three times, then the last pass is reported.
  OggStreamDecoder *d = OggStreamOpen("ogg_short.ogg", "", 0x40000000 | 3);
  ASSERT_TRUE(d != nullptr);
  Decoded three = DecodeAll(d, 35280);
  EXPECT_TRUE(three.pcm == intro + intro + intro);
  EXPECT_EQ(0, OggStreamLoopMode(d));
  EXPECT_EQ(1, OggStreamPassEnded(d));
  OggStreamClose(d);

  // Intro then loop file, endless; the intro's end is no end of the data. A
  // replacement queued during the intro waits for one whole pass of the loop file.
  d = OggStreamOpen("ogg_short.ogg", "ogg_loop.ogg", 1);
  ASSERT_TRUE(d != nullptr);
  OggStreamReplace(d, "ogg_short.ogg", "", 0);
  Decoded seq = DecodeAll(d, 35280);
  EXPECT_TRUE(seq.pcm == intro + loop + intro);
  OggStreamClose(d);
  EXPECT_EQ(-1, OggStreamPassEnded(nullptr));
  EXPECT_EQ(-1, OggStreamLoopMode(nullptr));
}

TEST(OggDecoder, StopsBeforeFilesItCannotPlay) {
  const std::string intro = OnePass("ogg_short.ogg");
  // A WAV loop file: the decoder stops at the intro's end for the caller to open it.
  OggStreamDecoder *d = OggStreamOpen("ogg_short.ogg", "tail.wav", 1);
  ASSERT_TRUE(d != nullptr);
  Decoded other = DecodeAll(d, 35280);
  EXPECT_EQ(OGG_EVENT_OTHER_KIND, other.events.back());
  EXPECT_EQ(1, d->on_loop_file);
  EXPECT_TRUE(other.pcm == intro);
  OggStreamClose(d);
  // A replacement of another rate and channel count cannot follow in the same buffer.
  d = OggStreamOpen("ogg_short.ogg", "", 1);
  ASSERT_TRUE(d != nullptr);
  OggStreamReplace(d, "ogg_m22.ogg", "", 0);
  Decoded shape = DecodeAll(d, 35280);
  EXPECT_TRUE(shape.events.back() & OGG_EVENT_UNPLAYABLE);
  EXPECT_TRUE(shape.events.back() & OGG_EVENT_LAST_PASS);
  EXPECT_TRUE(shape.pcm == intro);
  OggStreamClose(d);
}

TEST(OggDecoder, DamagedFiles) {
  const std::string good = ReadWholeFile("ogg_s44.ogg");
  const std::string whole = OnePass("ogg_s44.ogg");
  ASSERT_GT(good.size(), 6000u);
  WriteWholeFile("notvorbis.ogg", ReadWholeFile("adpcm_m22.wav"));
  WriteWholeFile("noise.ogg", std::string(9000, '\x5a'));
  WriteWholeFile("empty.ogg", "");
  WriteWholeFile("headonly.ogg", good.substr(0, 60));
  for (const char *name : {"notvorbis.ogg", "noise.ogg", "empty.ogg", "headonly.ogg", "missing.ogg"})
    EXPECT_TRUE(OggStreamOpen(name, "", 0) == nullptr) << name;

  // Cut in the middle of a page: the complete pages decode as usual, then the pass ends.
  WriteWholeFile("cut.ogg", good.substr(0, good.size() * 3 / 4));
  OggStreamDecoder *d = OggStreamOpen("cut.ogg", "", 0);
  ASSERT_TRUE(d != nullptr);
  Decoded cut = DecodeAll(d, 35280);
  EXPECT_TRUE(cut.events.back() & OGG_EVENT_LAST_PASS);
  EXPECT_GT(cut.pcm.size(), 0u);
  EXPECT_LT(cut.pcm.size(), whole.size());
  EXPECT_TRUE(whole.compare(0, cut.pcm.size(), cut.pcm) == 0);
  OggStreamClose(d);

  // A damaged page: that call plays silence, decoding goes on and ends.
  std::string bent = good;
  bent[good.size() * 2 / 3] ^= 0x40;
  WriteWholeFile("bent.ogg", bent);
  d = OggStreamOpen("bent.ogg", "", 0);
  ASSERT_TRUE(d != nullptr);
  Decoded hole = DecodeAll(d, 8000);
  EXPECT_TRUE(hole.events.back() & OGG_EVENT_LAST_PASS);
  EXPECT_NE(std::string::npos, hole.pcm.find(std::string(8000, '\0')));
  OggStreamClose(d);
}

TEST(OggDecoder, LongDecodesKeepTheirRest) {
  // Small requests: no call returns more than four times the request; the rest is
  // kept for the following calls, nothing is lost, and the end comes with the last
  // piece. A minute of near silence packs many seconds into each 4 KB chunk.
  std::string quiet = ReadWholeFile("ogg_quiet.ogg");
  ASSERT_FALSE(quiet.empty());
  for (const char *name : {"ogg_s44.ogg", "ogg_quiet.ogg"}) {
    const std::string whole = OnePass(name);
    OggStreamDecoder *d = OggStreamOpen(name, "", 0);
    ASSERT_TRUE(d != nullptr);
    std::string pcm;
    int calls = 0, lastEvents = 0, kept = 0;
    while (calls++ < 100000) {
      kept += d->leftover != nullptr;
      uint8_t *block = nullptr;
      int32_t n = OggStreamDecode(d, 500, &block);
      ASSERT_LE(n, 2000) << name;
      pcm.append(reinterpret_cast<char *>(block), static_cast<size_t>(n));
      free(block);
      lastEvents = d->events;
      if (lastEvents & OGG_EVENT_LAST_PASS) break;
    }
    EXPECT_GT(kept, 0) << name;
    EXPECT_EQ(OGG_EVENT_PASS_ENDED | OGG_EVENT_LAST_PASS, lastEvents) << name;
    EXPECT_TRUE(pcm == whole) << name;
    OggStreamClose(d);
  }
}

TEST(OggDecoder, SampleConversion) {
  const struct {
    float in;
    int out;
  } cases[] = {{1.0f, 32767}, {-1.0f, -32767}, {-1.5f, -32768}, {1.5f, 32767},
               {0.5f, 16383}, {-0.5f, -16383}, {0.0f, 0},        {NAN, 0}};
  for (const auto &c : cases) EXPECT_EQ(c.out, OggSampleToPcm16(c.in)) << c.in;
}

TEST(OggDecoder, RowConversionEqualsTheSampleRule) {
  // Every frame count up to 67, mono to three channels, with values around the clamp
  // points, infinities and NaN; the word after the row stays untouched.
  const float special[] = {1.0f, -1.0f, 1.5f, -1.5f, 0.0f, -0.0f, NAN, INFINITY, -INFINITY, 32768.0f / 32767.0f,
                           -32769.0f / 32767.0f, 1e30f, -1e30f, 0.99999f, -0.99999f, 3e-5f, -3e-5f};
  uint32_t seed = 5;
  for (int channels = 1; channels <= 3; ++channels)
    for (int frames = 1; frames <= 67; ++frames) {
      std::vector<std::vector<float>> planes(channels, std::vector<float>(frames));
      for (auto &plane : planes)
        for (float &v : plane) {
          seed = seed * 1103515245u + 12345u;
          v = seed % 4 == 0 ? special[(seed >> 8) % (sizeof special / sizeof special[0])]
                            : (static_cast<float>((seed >> 8) & 0xFFFF) / 32768.0f - 1.0f) * 1.2f;
        }
      std::vector<float *> pcm;
      for (auto &plane : planes) pcm.push_back(plane.data());
      std::vector<int16_t> out(channels * frames + 1, 0x5555);
      OggSamplesToPcm16(pcm.data(), channels, frames, out.data());
      for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
          ASSERT_EQ(out[channels * i + c], OggSampleToPcm16(planes[c][i])) << channels << " channels, frame " << i;
      EXPECT_EQ(out.back(), 0x5555);
    }
}

// Through the data file system: o_sub.ogg comes from the archive (sounds look in the
// groups first) and decodes exactly as the plain file, its reads ending at the member
// although bytes follow it; bgm\o_sub.ogg is found nowhere, neither as the file that
// the data folder holds under that name nor as the member: the retry box asks for it
// and Cancel ends the program before any byte is read.
TEST(OggDecoder, DataFilesAndTheirBounds) {
  const std::string plain = OnePass("ogg_short.ogg");
  ASSERT_FALSE(plain.empty());
  SetDataFolder("snddata");
  ASSERT_EQ(GROUP_ARCHIVE, OpenArchiveGroup("sndarc", 0));
  SoundUseDataFiles();
  EXPECT_EQ(plain, OnePass("o_sub.ogg"));
  EXPECT_EQ(0, DataFileExists("bgm\\o_sub.ogg"));
  auto endedWithMinusOne = [](int status) {
    return testing::ExitedWithCode(255)(status) || testing::ExitedWithCode(-1)(status);
  };
  EXPECT_EXIT(
      {
        BoxScriptSetAnswers("cancel");
        OggStreamOpen("bgm\\o_sub.ogg", "", 0);
      },
      endedWithMinusOne, "BOX retry: Ffopen : .*o_sub\\.ogg");
  SoundSetFileOps(nullptr);
  SetDataFolder("");
}
