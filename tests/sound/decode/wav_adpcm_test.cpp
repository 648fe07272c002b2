// WAV headers as outside input, fill units, and the ADPCM decoder against sox.
#include <string.h>

#include <gtest/gtest.h>

#include "sound/ms_adpcm.h"
#include "sound/wav_header.h"
#include "tests/sound/wav_builder.h"
#include "tests/support/test_files.h"

// Reads the header from memory: 0 means accepted, 1 refused.
static int Parse(const std::string &bytes, WavInfo *info) {
  return ReadWavHeader(MakeBytesReader(bytes.data(), bytes.size()), info);
}

// Tag 2 is Microsoft ADPCM with 4-bit codes. The average rate is a fixed nonzero figure, not
// worked out from the arguments, because a header with 0 there is refused.
static FmtFields Adpcm(uint16_t channels, uint16_t align) {
  FmtFields f;
  f.tag = 2;
  f.channels = channels;
  f.rate = 22050;
  f.align = align;
  f.bits = 4;
  f.avg = 11100;
  return f;
}

TEST(WavHeader, WalksChunksAndClampsData) {
  const std::string fmt = Chunk("fmt ", FmtBody(Pcm16(2, 44100)));
  WavInfo info;
  // Plain file: data right after the 16-byte body.
  ASSERT_EQ(0, Parse(PcmWav(Pcm16(2, 44100), RampData(400, 0)), &info));
  // 12 bytes of RIFF header, 8 + 16 for "fmt " and 8 for the data chunk's own header make 44.
  EXPECT_EQ(44u, info.data_offset);
  EXPECT_EQ(400u, info.data_size);
  EXPECT_EQ(2, WavFormatOf(info)->channels);
  // An even extra chunk before "fmt " is skipped.
  ASSERT_EQ(0, Parse(Riff(Chunk("LIST", "abcd") + fmt + Chunk("data", RampData(8, 0))), &info));
  // The LIST chunk adds 8 + 4 bytes, which moves the data from 44 to 56.
  EXPECT_EQ(56u, info.data_offset);
  // A later "fmt " replaces the first.
  ASSERT_EQ(0, Parse(Riff(fmt + Chunk("fmt ", FmtBody(Pcm16(1, 22050))) + Chunk("data", RampData(8, 0))), &info));
  EXPECT_EQ(1, WavFormatOf(info)->channels);
  EXPECT_EQ(22050u, WavFormatOf(info)->samples_per_sec);
  // A 16-byte body ends before the extra-size field, which must then read as 0.
  EXPECT_EQ(0, WavFormatOf(info)->extra_size);
  // Whole blocks only: 1,001 bytes with block align 4 play 1,000.
  ASSERT_EQ(0, Parse(PcmWav(Pcm16(2, 44100), RampData(1001, 0)), &info));
  EXPECT_EQ(1000u, info.data_size);
  // A data size beyond the file is cut to what the file holds (then to whole blocks).
  ASSERT_EQ(0, Parse(Riff(fmt + Chunk("data", RampData(102, 0), 1u << 30)), &info));
  EXPECT_EQ(100u, info.data_size);
  // ADPCM with the standard seven pairs.
  ASSERT_EQ(0, Parse(Riff(Chunk("fmt ", FmtBody(Adpcm(1, 256), AdpcmExtra(500))) + Chunk("data", std::string(512, 0))), &info));
  // 512 bytes are exactly two blocks of 256, so nothing is cut off.
  EXPECT_EQ(512u, info.data_size);
}

TEST(WavHeader, RefusesUnusableHeaders) {
  // A usable data chunk always follows, which leaves the format body as the only reason for a
  // refusal.
  auto withFmt = [](const std::string &body) { return Riff(Chunk("fmt ", body) + Chunk("data", std::string(64, 0))); };
  // The other formats are copied from zeroChannels while it is still valid. Its own field is
  // spoiled only afterwards, so each format has a single bad field.
  FmtFields zeroChannels = Pcm16(2, 44100), zeroRate = zeroChannels, zeroAlign = zeroChannels, zeroAvg = zeroChannels,
            wideAlign = zeroChannels;
  zeroChannels.channels = 0;
  zeroRate.rate = 0;
  zeroAlign.align = 0;
  zeroAvg.avg = 0;
  wideAlign.align = 40000;  // a PCM unit of 0 bytes would never advance
  const struct {
    const char *what;
    std::string bytes;
  } cases[] = {
      {"short RIFF header", std::string("RIFF\0\0", 6)},
      {"no data chunk", Riff(Chunk("fmt ", FmtBody(Pcm16(2, 44100))))},
      {"data before fmt", Riff(Chunk("data", "abcd") + Chunk("fmt ", FmtBody(Pcm16(2, 44100))))},
      {"odd chunk misaligns the walk", Riff(Chunk("junk", "abc") + std::string(1, '\0') + Chunk("fmt ", FmtBody(Pcm16(2, 44100))) + Chunk("data", "abcd"))},
      {"fmt too small", withFmt(std::string(12, 1))},
      {"fmt too large", withFmt(FmtBody(Pcm16(2, 44100), std::string(WAV_FMT_MAX, 0)))},
      {"fmt beyond the file", Riff(Chunk("fmt ", FmtBody(Pcm16(2, 44100)), 64))},
      {"0 channels", withFmt(FmtBody(zeroChannels))},
      {"0 rate", withFmt(FmtBody(zeroRate))},
      {"0 block align", withFmt(FmtBody(zeroAlign))},
      {"0 bytes per second", withFmt(FmtBody(zeroAvg))},
      {"PCM block align beyond a unit", withFmt(FmtBody(wideAlign))},
      {"ADPCM block align beyond a unit", withFmt(FmtBody(Adpcm(1, 9000), AdpcmExtra(500)))},
      {"ADPCM with 3 channels", withFmt(FmtBody(Adpcm(3, 256), AdpcmExtra(500)))},
      {"ADPCM without its fields", withFmt(FmtBody(Adpcm(1, 256), "", true))},
      {"ADPCM pairs beyond the body", withFmt(FmtBody(Adpcm(1, 256), AdpcmExtra(500, 3, 7)))},
      {"ADPCM with 300 pairs", withFmt(FmtBody(Adpcm(1, 256), AdpcmExtra(500, 7, 300)))},
  };
  for (const auto &c : cases) {
    WavInfo info;
    EXPECT_EQ(1, Parse(c.bytes, &info)) << c.what;
  }
}

TEST(WavHeader, FillUnits) {
  // ADPCM input units are whole blocks: 8704 is 34 blocks of 256, and 8192 is 4 blocks of 2048.
  // The output unit is four times the input, since each byte holds two codes and each code becomes
  // a 16-bit sample.
  const struct {
    FmtFields fmt;
    int32_t in, out;
  } cases[] = {
      {Pcm16(2, 44100), 35280, 35280},  // 0.2 s
      {Pcm16(1, 22050), 35280, 35280},  // 0.8 s
      {Adpcm(1, 256), 8704, 34816},
      {Adpcm(2, 2048), 8192, 32768},
  };
  for (const auto &c : cases) {
    WaveFormat src = {c.fmt.tag, c.fmt.channels, c.fmt.rate, c.fmt.avg, c.fmt.align, c.fmt.bits, 0}, out;
    int32_t in = 0, outUnit = 0;
    WavUnits(src, &out, &in, &outUnit);
    EXPECT_EQ(c.in, in);
    EXPECT_EQ(c.out, outUnit);
    EXPECT_EQ(1, out.format_tag);
    EXPECT_EQ(c.fmt.channels, out.channels);
    EXPECT_EQ(c.fmt.rate, out.samples_per_sec);
    if (c.fmt.tag == 2) {
      // The decoded side is 16-bit PCM, so its byte rate is two bytes per channel and sample,
      // whatever rate the ADPCM header gave.
      EXPECT_EQ(2u * c.fmt.channels * c.fmt.rate, out.avg_bytes_per_sec);
    }
  }
}

// The data holds only the data chunk's bytes, so offset 0 is the first block's header.
struct AdpcmFile {
  WavInfo info;
  std::string data;
};

static AdpcmFile LoadAdpcm(const std::string &name) {
  AdpcmFile a;
  std::string bytes = ReadWholeFile(name);
  EXPECT_EQ(0, Parse(bytes, &a.info)) << name;
  a.data = bytes.substr(a.info.data_offset, a.info.data_size);
  return a;
}

// Gives the decoder room for four bytes per input byte, the most that 4-bit codes can produce; one
// more sample lies behind that room. The result counts bytes, not samples.
static size_t Decode(const AdpcmFile &a, const std::string &in, std::vector<int16_t> *out) {
  out->assign(in.size() * 2 + 1, 0x5555);
  return DecodeMsAdpcm(WavFormatOf(a.info), a.info.fmt_size, reinterpret_cast<const uint8_t *>(in.data()), in.size(),
                       out->data(), in.size() * 4);
}

// sox encodes at test time and decodes with the same prediction rule: bit-exact.
TEST(MsAdpcm, MatchesSoxDecode) {
  for (const char *base : {"adpcm_m11", "adpcm_m22", "adpcm_s44"}) {
    AdpcmFile a = LoadAdpcm(std::string(base) + ".wav");
    std::string reference = ReadWholeFile(std::string(base) + ".sox.raw");
    ASSERT_FALSE(reference.empty()) << base;
    // Decoded in fill units, as the stream engine reads it.
    int32_t in = 0, outUnit = 0;
    WaveFormat out;
    WavUnits(*WavFormatOf(a.info), &out, &in, &outUnit);
    std::string pcm;
    // The step is a whole number of blocks, so each piece starts at a block header. Blocks carry
    // their own predictor, delta and first samples, so nothing has to pass from one call to the
    // next. The last piece may be shorter.
    for (size_t pos = 0; pos < a.data.size(); pos += in) {
      std::vector<int16_t> block;
      size_t n = Decode(a, a.data.substr(pos, in), &block);
      ASSERT_GT(n, 0u);
      // Block headers make fewer samples than their size would as codes: a mono block of 256 gives
      // 2 + 249 * 2 = 500 samples, 1000 bytes instead of 1024.
      ASSERT_LE(n, static_cast<size_t>(outUnit));
      pcm.append(reinterpret_cast<const char *>(block.data()), n);
    }
    EXPECT_EQ(reference.size(), pcm.size()) << base;
    EXPECT_TRUE(pcm == reference) << base;
  }
}

TEST(MsAdpcm, BadInputNeverOverruns) {
  AdpcmFile a = LoadAdpcm("adpcm_m22.wav");
  const size_t align = WavFormatOf(a.info)->block_align;
  std::vector<int16_t> out;
  // A predictor index past the table in the second block fails the whole call.
  std::string bad = a.data.substr(0, 3 * align);
  // The first byte of a mono block is its predictor index. With the standard seven pairs the valid
  // ones are 0 to 6, so 7 is the first past the table. The good first block must not be reported
  // either.
  bad[align] = 7;
  EXPECT_EQ(0u, Decode(a, bad, &out));
  // Input ending inside a block: that block decodes as far as its bytes go.
  size_t whole = Decode(a, a.data.substr(0, align), &out);
  size_t partial = Decode(a, a.data.substr(0, align + 7 + 100), &out);
  // The 7 header bytes give two samples and the 100 bytes after them 200 more, at two bytes each.
  EXPECT_EQ(whole + 2 * (2 + 200), partial);
  // A header cut short ends decoding; a tiny output block is never overrun.
  EXPECT_EQ(whole, Decode(a, a.data.substr(0, align + 5), &out));
  // Eight samples are exactly the 16 bytes offered, so decoding has to stop in the middle of the
  // first block.
  std::vector<int16_t> small(8, 0x5555);
  EXPECT_EQ(16u, DecodeMsAdpcm(WavFormatOf(a.info), a.info.fmt_size, reinterpret_cast<const uint8_t *>(a.data.data()),
                               a.data.size(), small.data(), 16));
  // Samples per block beyond what a block holds are capped at the block's codes.
  WavInfo big = a.info;
  // Bytes 18 and 19 of the body are the samples per block, low byte first, here raised to 65535.
  big.fmt[18] = 0xFF;
  big.fmt[19] = 0xFF;
  std::vector<int16_t> capped(4 * align);
  // Two samples from the header and two for each byte after it; a block of 256 would give 1000
  // bytes.
  EXPECT_EQ(2 * (2 + 2 * (align - 7)), DecodeMsAdpcm(WavFormatOf(big), big.fmt_size,
                                                     reinterpret_cast<const uint8_t *>(a.data.data()), align,
                                                     capped.data(), 4 * align));
}

// The decoder's 32-bit prediction against a 64-bit one, with coefficient tables and
// block headers at the ends of the 16-bit range (both products at 2^30 is the one sum
// that leaves 32 bits) and random codes, mono and stereo.
TEST(MsAdpcm, ExtremeCoefficientsAndSamplesMatchWideArithmetic) {
  static const int16_t kPairs[][2] = {{-32768, -32768}, {32767, 32767}, {-32768, 32767}, {32767, -32768}, {256, 0}, {512, -256}};
  // Delta factors in 1/256, indexed by the unsigned code: 230 shrinks the delta, 768 triples it.
  static const int kAdapt[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
  const int pairs = sizeof kPairs / sizeof kPairs[0];
  // A fixed seed gives the same blocks in every run, so a failure can be repeated.
  uint32_t seed = 99;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (uint16_t channels = 1; channels <= 2; ++channels) {
    const uint16_t align = 64;
    // The header takes 7 bytes per channel and holds two samples of each: 2 + 57 * 2 = 116 for
    // mono, 2 + 50 * 2 / 2 = 52 for stereo.
    const uint16_t perBlock = static_cast<uint16_t>(2 + (align - 7 * channels) * 2 / channels);
    std::string extra;
    PutU16(extra, perBlock);
    PutU16(extra, pairs);
    for (const auto &p : kPairs) PutU16(extra, static_cast<uint16_t>(p[0])), PutU16(extra, static_cast<uint16_t>(p[1]));
    const std::string body = FmtBody(Adpcm(channels, align), extra);
    std::string data;
    for (int block = 0; block < 40; ++block) {
      std::string b(align, 0);
      for (int c = 0; c < channels; ++c) {
        // Two neighbouring blocks share a pair, the even one with random samples and the odd one
        // with -32768. Block 1 thus joins pair 0 with -32768 twice, and the products add up to
        // 2^31.
        b[c] = static_cast<char>((block / 2) % pairs);
        // Deltas take turns between the largest value, a negative one and a random one. The
        // negative one is used as it stands for the block's first code; the floor of 16 applies
        // only to updated deltas.
        const int16_t delta = static_cast<int16_t>(block % 3 == 0 ? 32767 : block % 3 == 1 ? -7 : next());
        const int16_t sample = static_cast<int16_t>(block % 2 ? -32768 : next());
        // The header holds the delta, then the newer sample, then the older one, low byte first,
        // and each field is stored for all channels before the next. Both samples get the same
        // value here.
        for (int k = 0; k < 3; ++k) {
          const int16_t v = k == 0 ? delta : sample;
          b[channels + 2 * channels * k + 2 * c] = static_cast<char>(v & 255);
          b[channels + 2 * channels * k + 2 * c + 1] = static_cast<char>((v >> 8) & 255);
        }
      }
      // Odd blocks repeat code 7, the largest positive step, which pushes the output against the
      // clamp.
      for (size_t i = 7 * channels; i < align; ++i) b[i] = static_cast<char>(block & 1 ? 0x77 : next());
      data += b;
    }
    // 64-bit reference of the same block layout.
    std::vector<int16_t> want;
    for (size_t pos = 0; pos < data.size(); pos += align) {
      const uint8_t *b = reinterpret_cast<const uint8_t *>(data.data() + pos);
      int64_t delta[2], s1[2], s2[2], c1[2], c2[2];
      for (int c = 0; c < channels; ++c) {
        c1[c] = kPairs[b[c]][0], c2[c] = kPairs[b[c]][1];
        delta[c] = static_cast<int16_t>(b[channels + 2 * c] | b[channels + 2 * c + 1] << 8);
        s1[c] = static_cast<int16_t>(b[3 * channels + 2 * c] | b[3 * channels + 2 * c + 1] << 8);
        s2[c] = static_cast<int16_t>(b[5 * channels + 2 * c] | b[5 * channels + 2 * c + 1] << 8);
      }
      // The older sample is played first although the header stores it last.
      for (int c = 0; c < channels; ++c) want.push_back(static_cast<int16_t>(s2[c]));
      for (int c = 0; c < channels; ++c) want.push_back(static_cast<int16_t>(s1[c]));
      for (size_t i = 0; i < static_cast<size_t>(perBlock - 2) * channels; ++i) {
        // The high half of a byte comes first. In stereo the codes alternate between channels, so
        // the high half belongs to channel 0 and the low half to channel 1.
        const int code = i & 1 ? b[7 * channels + i / 2] & 15 : b[7 * channels + i / 2] >> 4;
        const int c = static_cast<int>(i % channels);
        // Codes 8 to 15 mean -8 to -1. The step uses the delta from before this code's update.
        int64_t s = (code >= 8 ? code - 16 : code) * delta[c] + ((s1[c] * c1[c] + s2[c] * c2[c]) >> 8);
        s = s < -32768 ? -32768 : s > 32767 ? 32767 : s;
        // The new delta wraps to 16 bits before the floor is applied: 32767 with code 7 gives
        // 32767 * 614 >> 8 = 78589, which wraps to 13053.
        int64_t d = static_cast<int16_t>((kAdapt[code] * delta[c]) >> 8);
        delta[c] = d < 16 ? 16 : d;
        // The older sample must take over s1 before s1 is overwritten. The clamped value, not the
        // raw sum, feeds the next prediction.
        s2[c] = s1[c];
        s1[c] = s;
        want.push_back(static_cast<int16_t>(s));
      }
    }
    // Eight spare samples let a decoder that produces too much show it in the returned size, which
    // is checked before the buffer is cut to length.
    std::vector<int16_t> got(want.size() + 8, 0x5555);
    const size_t made = DecodeMsAdpcm(reinterpret_cast<const WaveFormat *>(body.data()), body.size(),
                                      reinterpret_cast<const uint8_t *>(data.data()), data.size(), got.data(), 2 * got.size());
    ASSERT_EQ(made, 2 * want.size()) << channels;
    got.resize(want.size());
    EXPECT_TRUE(got == want) << channels << " channels";
  }
}
