// The stream engine's playing rules on the fake device: play once, endless and
// counted loops, intro and loop files, replacements, files of both kinds following
// each other, and files that cannot follow in the same buffer.
#include "tests/sound/stream/stream_fixture.h"

TEST_F(Streams, PlayOnceEndsWhenItsLastByteHasPlayed) {
  const std::string data = MakeWav("once.wav", 2, 44100, 1000, 1);
  int id = StreamPlay("ONCE.WAV", 500, 0);
  ASSERT_GT(id, 0);
  EXPECT_EQ(1, StreamStatus(id));
  EXPECT_TRUE(g_fake.buffers.empty()) << "nothing is opened before the thread's service";
  RunRounds(100);
  DsBufferNode *b = LastBuffer();
  ASSERT_TRUE(b != nullptr);
  EXPECT_EQ(705600u, b->size);
  EXPECT_EQ(176400u, b->format.avg_bytes_per_sec);
  ASSERT_GE(b->calls.size(), 2u);
  EXPECT_EQ("volume -602", b->calls[0]);  // the first volume, then the start
  EXPECT_EQ("restart", b->calls[1]);
  EXPECT_EQ(3u * 35280, b->written.size());  // two units, then one at once
  uint32_t gone = RunUntilGone(id, 5000);
  EXPECT_GT(gone, 800u);
  EXPECT_TRUE(b->destroyed);
  // Destroyed at the first service after the last data byte has played.
  EXPECT_GE(b->destroyed_at - b->restarted_at, 1000u);
  EXPECT_LE(b->destroyed_at - b->restarted_at, 1000u + 130);
  EXPECT_TRUE(StartsWith(b->written, data));
  EXPECT_TRUE(AllZero(b->written, data.size()));
  EXPECT_EQ(0, StreamStatus(id));
  int next = StreamPlay("once.wav", 1000, 0);
  EXPECT_EQ(id + 1, next) << "ids are never reused";
}

TEST_F(Streams, EndlessAndCountedLoops) {
  const std::string data = MakeWav("loop.wav", 2, 44100, 500, 7);
  int endless = StreamPlay("loop.wav", 1000, 1);
  RunRounds(100);
  DsBufferNode *b = LastBuffer();
  RunUntil(b->restarted_at + 420);
  EXPECT_EQ(1, StreamStatus(endless));
  RunUntil(b->restarted_at + 620);
  EXPECT_EQ(-1, StreamStatus(endless)) << "the end of the data has been heard";
  // Cleared, it is 1 again until the next end of the data read after the clear is
  // heard: the data runs about 1.3 s ahead of the cursor, so the end at 2 s.
  StreamClearEnded(endless);
  EXPECT_EQ(1, StreamStatus(endless));
  RunUntil(b->restarted_at + 1920);
  EXPECT_EQ(1, StreamStatus(endless));
  RunUntil(b->restarted_at + 2120);
  EXPECT_EQ(-1, StreamStatus(endless)) << "and heard again at the next end";
  EXPECT_TRUE(StartsWith(b->written, data + data + data + data));
  StreamStop(endless);
  RunRounds(200);
  EXPECT_EQ(0, StreamStatus(endless));

  for (int passes : {1, 3}) {
    int id = StreamPlay("loop.wav", 1000, STREAM_LOOP_COUNTED | passes);
    RunRounds(100);
    DsBufferNode *c = LastBuffer();
    RunUntilGone(id, 5000);
    std::string expected;
    for (int i = 0; i < passes; ++i) expected += data;
    EXPECT_TRUE(StartsWith(c->written, expected)) << passes;
    EXPECT_TRUE(AllZero(c->written, expected.size())) << passes;
    EXPECT_LE(c->destroyed_at - c->restarted_at, 500u * passes + 130) << passes;
    EXPECT_GE(c->destroyed_at - c->restarted_at, 500u * passes) << passes;
  }
}

TEST_F(Streams, IntroThenLoopAndAQueuedReplacement) {
  const std::string intro = MakeWav("intro.wav", 2, 44100, 300, 1000);
  const std::string loop = MakeWav("body.wav", 2, 44100, 400, 30000);
  const std::string next = MakeWav("next.wav", 2, 44100, 200, 50000);
  int id = StreamPlayWithLoop("intro.wav", "body.wav", 1000, 1);
  RunRounds(100);
  DsBufferNode *b = LastBuffer();
  RunUntil(b->restarted_at + 650);
  EXPECT_EQ(1, StreamStatus(id)) << "the intro's end is no end of the data";
  RunUntil(b->restarted_at + 1200);
  EXPECT_EQ(-1, StreamStatus(id));
  EXPECT_TRUE(StartsWith(b->written, intro + loop + loop));
  StreamStop(id);

  // Queued during the intro: it waits for one whole pass of the loop file, counts as
  // an end of the data, then plays once.
  id = StreamPlayWithLoop("intro.wav", "body.wav", 1000, 1);
  StreamReplace(id, "NEXT.wav", "", 0);
  RunRounds(100);
  b = LastBuffer();
  RunUntil(b->restarted_at + 650);
  EXPECT_EQ(1, StreamStatus(id));
  RunUntil(b->restarted_at + 800);
  EXPECT_EQ(-1, StreamStatus(id));
  RunUntilGone(id, 5000);
  const std::string all = intro + loop + next;
  EXPECT_TRUE(StartsWith(b->written, all));
  EXPECT_TRUE(AllZero(b->written, all.size()));
  EXPECT_LE(b->destroyed_at - b->restarted_at, 900u + 130);
}

TEST_F(Streams, FilesOfBothKindsFollowEachOther) {
  const std::string wavIntro = MakeWav("w_intro.wav", 2, 44100, 300, 3);
  const std::string wavLoop = MakeWav("w_loop.wav", 2, 44100, 300, 900);
  const std::string oggLoop = OggPass("ogg_loop.ogg"), oggShort = OggPass("ogg_short.ogg");
  ASSERT_FALSE(oggLoop.empty());
  // A WAV intro with an Ogg loop file.
  int id = StreamPlayWithLoop("w_intro.wav", "ogg_loop.ogg", 1000, 1);
  RunRounds(2500);
  DsBufferNode *b = LastBuffer();
  std::string expected = wavIntro + oggLoop + oggLoop;
  EXPECT_TRUE(StartsWith(b->written, expected));
  StreamStop(id);
  // An Ogg intro with a WAV loop file, then an Ogg replacement played once.
  id = StreamPlayWithLoop("ogg_short.ogg", "w_loop.wav", 1000, 1);
  RunRounds(100);
  b = LastBuffer();
  RunRounds(700);
  StreamReplace(id, "ogg_short.ogg", "", 0);
  RunUntilGone(id, 5000);
  ASSERT_TRUE(StartsWith(b->written, oggShort));
  size_t pos = oggShort.size(), loops = 0;
  while (b->written.compare(pos, wavLoop.size(), wavLoop) == 0) pos += wavLoop.size(), ++loops;
  EXPECT_GE(loops, 2u);
  EXPECT_EQ(0, b->written.compare(pos, oggShort.size(), oggShort)) << "the replacement after a whole loop pass";
  expected = b->written.substr(0, pos) + oggShort;
  EXPECT_TRUE(AllZero(b->written, expected.size()));
}

TEST_F(Streams, QuietOggKeepsWithinTheRing) {
  // Seconds of audio per 4 KB chunk: the decoder's rest comes in pieces the ring holds.
  const std::string whole = OggPass("ogg_quiet.ogg");
  int id = StreamPlay("ogg_quiet.ogg", 1000, 0);
  RunRounds(3000);
  DsBufferNode *b = LastBuffer();
  EXPECT_TRUE(StartsWith(whole, b->written));
  EXPECT_EQ(1, StreamStatus(id));
}

TEST_F(Streams, FilesThatCannotFollowEndTheStreamCleanly) {
  const std::string intro = MakeWav("s_intro.wav", 2, 44100, 300, 5);
  MakeWav("mono.wav", 1, 22050, 300, 7);
  const std::string oggShort = OggPass("ogg_short.ogg");
  const struct {
    const char *first, *loop, *replacement;
    const std::string &played;
  } cases[] = {
      {"s_intro.wav", "mono.wav", "", intro},        // another rate and channel count
      {"s_intro.wav", "absent.wav", "", intro},      // a loop file that does not open
      {"s_intro.wav", "", "ogg_m22.ogg", intro},     // a replacement of another shape
      {"ogg_short.ogg", "", "ogg_m22.ogg", oggShort},
      {"ogg_short.ogg", "", "mono.wav", oggShort},
  };
  for (const auto &c : cases) {
    int id = StreamPlayWithLoop(c.first, c.loop, 1000, 1);
    if (c.replacement[0]) StreamReplace(id, c.replacement, "", 1);
    RunRounds(100);
    DsBufferNode *b = LastBuffer();
    EXPECT_LT(RunUntilGone(id, 5000), 5000u) << c.first << " " << c.loop << c.replacement;
    EXPECT_TRUE(StartsWith(b->written, c.played)) << c.first << " " << c.loop << c.replacement;
    EXPECT_TRUE(AllZero(b->written, c.played.size())) << c.first << " " << c.loop << c.replacement;
    EXPECT_EQ(static_cast<size_t>(&c - cases + 1), g_fake.buffers.size()) << "one buffer, never remade";
  }
  EXPECT_TRUE(g_fake.boxes.empty());
}
