// Stream controls and faults on the fake device: fades, volume, pan, frequency,
// pause, presets, fast voice, formats that play silence, ADPCM fills, missing files,
// archive members, and a device that fails or goes away.
#include <math.h>
#include <string.h>

#include "sound/volume_db.h"
#include "tests/sound/stream/stream_fixture.h"

static std::vector<std::string> CallsOf(DsBufferNode *b, const char *kind) {
  std::vector<std::string> out;
  for (const std::string &c : b->calls)
    if (c.compare(0, strlen(kind), kind) == 0) out.push_back(c);
  return out;
}

TEST_F(Streams, FadesAndVolume) {
  MakeWav("long.wav", 2, 44100, 4000, 1);
  int id = StreamPlay("long.wav", 1000, 1);
  RunRounds(100);
  DsBufferNode *b = LastBuffer();
  // A fade from 1000 to 0 over 1 s: one linear step per service (every 110 ms here),
  // the last one at the target, then no more.
  StreamFade(id, 0, 1000);
  size_t before = b->volumes.size();
  RunRounds(1300);
  std::vector<int32_t> expected;
  for (int elapsed = 110; elapsed < 1000; elapsed += 110) expected.push_back(VolumeToDb(1000 - elapsed, 1000));
  expected.push_back(-10000);
  EXPECT_EQ(expected, std::vector<int32_t>(b->volumes.begin() + before, b->volumes.end()));
  EXPECT_EQ(1, StreamStatus(id)) << "a fade alone does not end the stream";
  // A volume set during a fade cancels it at the volume set.
  StreamFade(id, 1000, 2000);
  RunRounds(300);
  StreamSetVolume(id, 250);
  before = b->volumes.size();
  RunRounds(500);
  ASSERT_EQ(before + 1, b->volumes.size());
  EXPECT_EQ(VolumeToDb(250, 1000), b->volumes.back());
  // A fade-out ends the stream when it has run.
  StreamFadeOut(id, 0, 400);
  EXPECT_LE(RunUntilGone(id, 2000), 600u);

  // Fade-outs of 0 ms, or before the first service, end a stream at once.
  int early = StreamPlay("long.wav", 1000, 1);
  StreamFadeOut(early, 0, 500);
  EXPECT_EQ(0, StreamStatus(early));
  int zero = StreamPlay("long.wav", 1000, 1);
  RunRounds(100);
  StreamFadeOut(zero, 0, 0);
  EXPECT_EQ(0, StreamStatus(zero));
  RunRounds(200);
  EXPECT_EQ(2u, g_fake.buffers.size()) << "the early one was never opened";
}

TEST_F(Streams, PanFrequencyPauseAndPresets) {
  MakeWav("p.wav", 2, 44100, 2000, 1);
  StreamPresetPan(-3000);
  int panned = StreamPlay("p.wav", 100, 0);
  int plain = StreamPlay("p.wav", 1000, 1);  // the preset went with the first stream
  RunRounds(100);
  ASSERT_EQ(2u, g_fake.buffers.size());
  DsBufferNode *a = g_fake.buffers[0], *b = g_fake.buffers[1];
  if (CallsOf(a, "pan").empty()) std::swap(a, b);  // service order is newest first
  EXPECT_EQ((std::vector<std::string>{"volume -2000", "pan -3000", "restart"}),
            std::vector<std::string>(a->calls.begin(), a->calls.begin() + 3));
  EXPECT_TRUE(CallsOf(b, "pan").empty());
  StreamSetPan(panned, 2000);
  StreamSetFrequency(panned, 22050);
  RunRounds(200);
  EXPECT_EQ((std::vector<std::string>{"pan -3000", "pan 2000"}), CallsOf(a, "pan"));
  EXPECT_EQ((std::vector<std::string>{"freq 22050"}), CallsOf(a, "freq"));
  // Paused in its last second: the stop time was fixed when the last data was written,
  // so the stream still ends then.
  RunUntil(a->restarted_at + 1500);
  StreamPause(panned);
  StreamPause(panned);
  RunRounds(100);
  EXPECT_EQ(1u, CallsOf(a, "stop").size());
  EXPECT_EQ(1, StreamStatus(panned));
  RunUntilGone(panned, 3000);
  EXPECT_LE(a->destroyed_at - a->restarted_at, 2000u + 130);
  // Pause and resume: the buffer stops, then plays on.
  StreamPause(plain);
  RunRounds(100);
  StreamResume(plain);
  RunRounds(100);
  EXPECT_EQ((std::vector<std::string>{"stop", "play"}),
            std::vector<std::string>(b->calls.end() - 2, b->calls.end()));
  StreamStop(plain);
}

TEST_F(Streams, FastVoiceHalvesMonoVoices) {
  FmtFields f = Pcm16(1, 22050);
  std::string data;
  for (int i = 0; i < 22050; ++i) PutU16(data, static_cast<uint16_t>(static_cast<int16_t>(9000 * sin(i * 0.05))));
  WriteWholeFile("voice.wav", PcmWav(f, data));
  StreamPresetFastVoice();
  int fast = StreamPlay("voice.wav", 1000, 0);
  RunRounds(100);
  DsBufferNode *b = LastBuffer();
  uint32_t took = RunUntilGone(fast, 3000);
  EXPECT_GT(took, 300u);
  EXPECT_LT(took, 700u) << "about half of its second";
  EXPECT_FALSE(StartsWith(b->written, data.substr(0, 4000)));
  int normal = StreamPlay("voice.wav", 1000, 0);  // the preset is used up
  RunRounds(100);
  EXPECT_TRUE(StartsWith(LastBuffer()->written, data.substr(0, 4000)));
  StreamStop(normal);
}

TEST_F(Streams, AdpcmFillsWriteWhatTheDecoderMade) {
  const std::string ref = ReadWholeFile("adpcm_m22.sox.raw");
  ASSERT_FALSE(ref.empty());
  int id = StreamPlay("adpcm_m22.wav", 1000, 0);
  RunRounds(100);
  DsBufferNode *b = LastBuffer();
  EXPECT_EQ(1, b->format.channels);
  EXPECT_EQ(16, b->format.bits_per_sample);
  RunUntilGone(id, 3000);
  EXPECT_TRUE(StartsWith(b->written, ref));
  EXPECT_TRUE(AllZero(b->written, ref.size()));
}

TEST_F(Streams, SilentFormatsAndMissingFiles) {
  FmtFields floatFmt;
  floatFmt.tag = 3;
  floatFmt.align = 8;
  floatFmt.bits = 32;
  floatFmt.avg = 352800;
  WriteWholeFile("float.wav", PcmWav(floatFmt, std::string(88200, '\x11')));
  FmtFields bytes = Pcm16(1, 11025);
  bytes.bits = 8;
  bytes.align = 1;
  bytes.avg = 11025;
  WriteWholeFile("u8.wav", PcmWav(bytes, std::string(100, '\x90')));
  FmtFields broken = Pcm16(2, 44100);
  broken.channels = 0;
  WriteWholeFile("broken.wav", PcmWav(broken, std::string(100, 1)));

  // Another format tag: silence until it is stopped.
  int silent = StreamPlay("float.wav", 1000, 0);
  RunRounds(1500);
  EXPECT_EQ(1, StreamStatus(silent));
  EXPECT_TRUE(AllZero(LastBuffer()->written, 0));
  StreamStop(silent);
  // 8-bit data: silence is 0x80.
  int u8 = StreamPlay("u8.wav", 1000, 0);
  RunRounds(100);
  EXPECT_EQ(std::string(100, '\x90') + std::string(200, '\x80'), LastBuffer()->written.substr(0, 300));
  StreamStop(u8);
  RunRounds(200);
  // Nothing usable: one box each, with the stream's (lower-cased) name, and no buffer.
  size_t made = g_fake.buffers.size();
  int ids[] = {StreamPlay("NOTHERE.WAV", 1000, 0), StreamPlay("broken.wav", 1000, 0), StreamPlay("tune.mp3", 1000, 0)};
  RunRounds(200);
  for (int id : ids) EXPECT_EQ(0, StreamStatus(id));
  EXPECT_EQ((std::vector<std::string>{"tune.mp3", "broken.wav", "nothere.wav"}), g_fake.boxes);
  EXPECT_EQ(made, g_fake.buffers.size());
}

TEST_F(Streams, ArchiveMembersEndAtTheMember) {
  // pack.bin: 100 bytes, then a WAV member whose data chunk claims 40,000 bytes but
  // holds 1,002, then the next member's bytes.
  FmtFields f = Pcm16(2, 44100);
  std::string member = Riff(Chunk("fmt ", FmtBody(f)) + Chunk("data", RampData(1002, 5), 40000));
  WriteWholeFile("pack.bin", std::string(100, 'x') + member + std::string(50000, '\x77'));
  static const size_t kMemberSize = member.size();
  static const SoundFileOps ops = {
      [](const char *) { return OpenDataStreamAt("pack.bin", 100, int64_t(kMemberSize)); }};
  SoundSetFileOps(&ops);
  int id = StreamPlay("member.wav", 1000, 0);
  RunRounds(100);
  DsBufferNode *b = LastBuffer();
  EXPECT_TRUE(StartsWith(b->written, RampData(1000, 5)));
  EXPECT_TRUE(AllZero(b->written, 1000));
  RunUntilGone(id, 2000);
}

TEST_F(Streams, DeviceFaults) {
  MakeWav("d.wav", 2, 44100, 3000, 1);
  // No device: no stream, status 0.
  g_fake.init_result = 1;
  EXPECT_EQ(0, StreamPlay("d.wav", 1000, 0));
  EXPECT_EQ(0, StreamStatus(0));
  g_fake.init_result = 0;
  // A buffer that cannot be made: the stream goes, without a box.
  g_fake.fail_create = 1;
  int noBuffer = StreamPlay("d.wav", 1000, 0);
  RunRounds(300);
  EXPECT_EQ(0, StreamStatus(noBuffer));
  g_fake.fail_create = 0;
  // A failed lock while writing ends the stream.
  int locked = StreamPlay("d.wav", 1000, 0);
  RunRounds(100);
  g_fake.fail_write = 1;
  RunRounds(400);
  EXPECT_EQ(0, StreamStatus(locked));
  g_fake.fail_write = 0;
  // The device shut down under playing streams: they are dropped without touching
  // their buffers; waiting streams stay until the device is back or they are stopped.
  int playing = StreamPlay("d.wav", 1000, 1);
  RunRounds(100);
  FakeShutdown();
  int waiting = StreamPlay("d.wav", 1000, 1);
  RunRounds(300);
  EXPECT_EQ(0, StreamStatus(playing));
  EXPECT_TRUE(LastBuffer()->destroyed);
  EXPECT_EQ(1, StreamStatus(waiting));
  StreamStopAll();
  RunRounds(100);
  EXPECT_TRUE(StreamListEmpty()) << "a reset never waits for a device that is away";
  // The device rebuilt between two rounds: the stale buffer is dropped as well.
  g_fake.ready = 1;
  int again = StreamPlay("d.wav", 1000, 1);
  RunRounds(100);
  LastBuffer()->dead = 1;
  RunRounds(200);
  EXPECT_EQ(0, StreamStatus(again));
  EXPECT_TRUE(g_fake.boxes.empty());
}
