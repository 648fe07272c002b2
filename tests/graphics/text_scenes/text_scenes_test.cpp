// Text scenarios from assembled scripts: the name popup and wrapped speech with its
// hanging indent, the three kinsoku types, every command letter, timed waits, the
// no-progress cases, the last-text buffers, history counting and replay with its
// voice-line records, a damaged history log and a released console page. Glyphs are
// solid boxes (16 pixels a full-width character), so places are checked by pixels.
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/config/config.h"
#include "core/config/config_keys.h"
#include "core/events/events.h"
#include "core/interp/interp_loop.h"
#include "core/interp/script_clock.h"
#include "core/interp/script_stack.h"
#include "core/interp/script_thread.h"
#include "core/interp/script_vars.h"
#include "core/util/crc.h"
#include "graphics/console_builtins.h"
#include "graphics/font_host.h"
#include "graphics/font_render.h"
#include "graphics/history_log.h"
#include "graphics/page.h"
#include "graphics/text_state.h"
#include "tests/core/interp_support/interp_env.h"
#include "tests/graphics/glyphs/fake_glyph_device.h"

namespace {

struct Event {
  uint32_t key;
  std::vector<std::string> args;  // ints as decimal text
  int32_t clock;
};
struct Voice {
  std::string file;
  int32_t loop, live, male, skip;
};
std::vector<Event> g_events;
std::vector<Voice> g_voices;
int g_handlerWaitsOnLines;  // a handler in the calling thread that takes one pass per line
int g_realEvents;           // events go on to the engine's handlers
PageRecord *g_front;

int RecordEvent(uint32_t key, int32_t n) {
  Event e = {key, {}, GetFrameTime()};
  for (int32_t k = 0; k < n; ++k) {
    const Item *it = StackSlot(StackPointer() - 1 - k);
    e.args.push_back(it->type == TYPE_STRING ? std::string(ItemText(*it)) : std::to_string(it->value.i));
  }
  g_events.push_back(e);
  if (g_realEvents) return FireEvent(key, n, 0);
  for (int32_t k = 0; k < n; ++k) PopValue();
  if (key == EV_LINE_DRAWN && g_handlerWaitsOnLines) {
    SetRunState(RUN_YIELD);
    return 1;
  }
  return 0;
}

void RecordVoice(const char *file, int32_t loop, int32_t live, int32_t male, int32_t skip) {
  g_voices.push_back({file, loop, live, male, skip});
}

uint32_t Key(const char *name) { return Crc32String(name); }

std::vector<Event> Events(uint32_t key) {
  std::vector<Event> out;
  for (const Event &e : g_events)
    if (e.key == key) out.push_back(e);
  return out;
}

// The history as a list of record texts, commands with their backslash.
std::vector<std::string> History() {
  std::vector<std::string> out;
  HistRecord r;
  for (int32_t p = HISTORY_BYTES; HistRecordBefore(p, &r); p = r.start)
    out.insert(out.begin(), (r.command ? "\\" : "") + std::string(r.text));
  return out;
}

void SetInt(const char *name, int32_t v) {
  Item it = MakeIntItem(v);
  it.hash = Crc32String(name);
  it.scope = SCOPE_GLOBAL;
  FindOrCreateVariable(&it, nullptr);
}

class TextScenes : public InterpTest {
 protected:
  void SetUp() override {
    InterpTest::SetUp();
    ResetConfigKeyCache();
    InstallFakeGlyphDevice();
    SetTextRenderMode(0);
    g_front = CreatePage24Clear(640, 480, 0);
    FontHooks() = FontHost();
    FontHooks().frontBuffer = [] { return PageHandle(g_front); };
    RegisterTextBuiltins();
    InstallTextHooks();
    Text() = TextState();
    InitConsoleStyle();
    TextHost().fireEvent = RecordEvent;
    TextHost().playVoice = RecordVoice;
    HistClear();
    g_events.clear();
    g_voices.clear();
    g_handlerWaitsOnLines = 0;
    g_realEvents = 0;
    TextStyle &s = Text().console;
    s.size = 16;
    s.width = 8;
    s.linePitch = 20;
    s.colour = 0x0000FF;
    s.edgeColour = -1;
    Area(10, 20, 160, 200);
  }
  void TearDown() override {
    ReleaseTextFont();
    ReleaseTextMask();
    SetGlyphDevice(nullptr);
    FontHooks() = FontHost();
    while (FirstPage()) ReleasePage(FirstPage(), 1);
    Text() = TextState();
    FreeConfig();
    ResetConfigKeyCache();
    InterpTest::TearDown();
  }
  static void Area(int32_t x, int32_t y, int32_t w, int32_t h) {
    TextStyle &s = Text().console;
    s.startX = s.cursorX = x;
    s.startY = s.cursorY = y;
    s.areaWidth = w;
    s.areaHeight = h;
    s.hangingIndent = 0;
  }
  static void Config(const char *text) {
    FreeConfig();
    ParseConfigText(text, strlen(text));
    ResetConfigKeyCache();
  }
  static void Scene(const char *name, int passes = 400) {
    StartAt(0, "TEXT", (std::string("$") + name + "@GLOBAL").c_str());
    RunAll(passes);
  }
  static int32_t Call(const char *name, std::vector<int32_t> args = {}) {
    for (size_t k = 0; k < args.size(); ++k) SetInt(("@i" + std::to_string(k) + "@GLOBAL").c_str(), args[k]);
    Scene((std::string("call_") + name).c_str(), 50);
    return IntVar("@result@GLOBAL");
  }
  static std::string CallText(const char *name, std::vector<int32_t> args = {}) {
    for (size_t k = 0; k < args.size(); ++k) SetInt(("@i" + std::to_string(k) + "@GLOBAL").c_str(), args[k]);
    Scene((std::string("call_") + name).c_str(), 50);
    return TextVar("@text$@GLOBAL");
  }
  // Red of the front buffer at (x, y): 255 where a box glyph was drawn in the console colour.
  static int Red(int32_t x, int32_t y) { return g_front->bits[y * g_front->stride + x * 3 + 2]; }
  static std::vector<int32_t> LineWidths() {
    std::vector<int32_t> out;
    for (const Event &e : Events(EV_LINE_DRAWN)) out.push_back(std::stoi(e.args[3]));
    return out;
  }
};

TEST_F(TextScenes, NamePopupAndWrappedSpeechWithHangingIndent) {
  Scene("speech");
  const std::vector<Event> on = Events(Key("CONSOLE_ON"));
  ASSERT_EQ(on.size(), 1u);
  EXPECT_EQ(on[0].args, (std::vector<std::string>{"0", "0"}));
  const std::vector<Event> name = Events(Key("NAME_DISP"));
  ASSERT_EQ(name.size(), 1u);
  EXPECT_EQ(name[0].args[0], "\x91\xbe\x98\x59");  // 太郎
  const std::vector<Event> lines = Events(EV_LINE_DRAWN);
  ASSERT_EQ(lines.size(), 2u);
  // page, x, y, w, h, no-wait: the second line starts under the first character after 「
  EXPECT_EQ(lines[0].args[0], std::to_string(PageHandle(g_front)));
  EXPECT_EQ(lines[0].args[1], "10");
  EXPECT_EQ(lines[0].args[2], "20");
  EXPECT_EQ(lines[0].args[3], "160");
  EXPECT_EQ(lines[1].args[1], "26");
  EXPECT_EQ(lines[1].args[2], "40");
  EXPECT_EQ(lines[1].args[3], "112");
  EXPECT_EQ(Red(12, 22), 255);
  EXPECT_EQ(Red(168, 22), 255);
  EXPECT_EQ(Red(20, 42), 0);  // the indent is left blank
  EXPECT_EQ(Red(28, 42), 255);
  EXPECT_EQ(Red(140, 42), 0);
  EXPECT_EQ(Call("console_abs_x"), 138);
  EXPECT_EQ(Call("console_rel_y"), 20);
  EXPECT_EQ(CallText("get_last_msg$"), "「あいうえおかきくけ");
  EXPECT_EQ(CallText("get_last_line_msg$"), "「あいうえおかきくけこさしすせそ」");
  EXPECT_EQ(History(), (std::vector<std::string>{"太郎「あいうえおかきくけこさしすせそ」"}));
  EXPECT_EQ(ErrorsSeen(), 0);
}

TEST_F(TextScenes, HandlersInTheCallingThreadTakeTheirTurnBetweenLines) {
  Text().consoleOn = 1;
  g_handlerWaitsOnLines = 1;
  Area(10, 20, 80, 200);
  Scene("long");  // 25 characters, 5 a line
  const std::vector<Event> lines = Events(EV_LINE_DRAWN);
  ASSERT_EQ(lines.size(), 5u);
  for (size_t k = 1; k < lines.size(); ++k) EXPECT_GT(lines[k].clock, lines[k - 1].clock) << k;
  EXPECT_EQ(LineWidths(), (std::vector<int32_t>{80, 80, 80, 80, 80}));
  EXPECT_EQ(History().size(), 1u);  // logged once across the repeats
  EXPECT_EQ(Call("console_abs_y"), 100);
}

TEST_F(TextScenes, RealHandlersWaitBetweenLinesAndTheTextGoesOn) {
  RegisterEventBuiltins();
  g_realEvents = 1;
  Area(10, 20, 80, 40);  // two lines a page
  Scene("real_handlers", 3000);
  EXPECT_EQ(IntVar("@named@GLOBAL"), 1);
  EXPECT_EQ(TextVar("@name$@GLOBAL"), "花子");
  const std::vector<Event> cls = Events(Key("CONSOLE_CLS"));
  ASSERT_GE(cls.size(), 2u);
  EXPECT_EQ(IntVar("@cls@GLOBAL"), int32_t(cls.size()));
  // the line drawn after a clear waited for the handler's 50 ms
  int32_t drawn = 0, clearedAt = -1;
  for (const Event &e : g_events) {
    if (e.key == Key("CONSOLE_CLS")) clearedAt = e.clock;
    if (e.key != EV_LINE_DRAWN) continue;
    drawn += std::stoi(e.args[3]);
    if (clearedAt >= 0) {
      EXPECT_GE(e.clock - clearedAt, 50);
    }
    clearedAt = -1;
  }
  EXPECT_EQ(drawn, 27 * 16);  // nothing lost
  EXPECT_GE(Events(EV_LINE_DRAWN).back().clock - Events(Key("NAME_DISP")).at(0).clock, 30 + 50);
  ReleaseEventAll();
}

TEST_F(TextScenes, StickySkipPassesTheTextAndMarksUnreadLines) {
  Text().consoleOn = 1;
  TextHost().isStickySkip = [] { return 1; };
  TextHost().isLineRead = [] { return 0; };
  Area(10, 20, 80, 40);  // an overflow is not reported while skipping
  Scene("long");
  EXPECT_EQ(LineWidths().size(), 0u);
  EXPECT_EQ(Events(EV_UNREAD_SKIP).size(), 1u);
  EXPECT_EQ(Red(12, 22), 0);
  EXPECT_EQ(Call("console_abs_y"), 40);
  EXPECT_EQ(History().size(), 1u);
  TextHost().isLineRead = [] { return 1; };
  g_events.clear();
  Scene("long");
  EXPECT_EQ(Events(EV_UNREAD_SKIP).size(), 0u);
  EXPECT_EQ(ErrorsSeen(), 0);
}

TEST_F(TextScenes, TheThreeKinsokuTypes) {
  struct Case {
    const char *config, *scene;
    std::vector<int32_t> widths;
  };
  const Case cases[] = {
      {"KINSOKU_TYPE 0\n", "kinsoku", {64, 80}},  // お goes with 。
      {"KINSOKU_TYPE 1\n", "kinsoku", {64, 80}},
      // （ before the carried character: type 0 breaks after え, type 1 carries both
      {"KINSOKU_TYPE 0\n", "kinsoku1", {80, 48}},
      {"KINSOKU_TYPE 1\n", "kinsoku1", {48, 80}},
      {"KINSOKU_TYPE 2\n", "kinsoku2", {48, 48, 48, 16}},
      {"KINSOKU_TYPE 0\n", "kinsoku2", {80, 80}},
  };
  for (const Case &c : cases) {
    Config(c.config);
    Text().consoleOn = 1;
    Area(10, 20, 80, 200);
    g_events.clear();
    Scene(c.scene);
    EXPECT_EQ(LineWidths(), c.widths) << c.config << c.scene;
  }
}

TEST_F(TextScenes, MarkersBlanksPiecesAndValues) {
  Text().consoleOn = 1;
  Area(10, 20, 96, 200);
  Scene("markers");  // 「（...）」: drawn without the outer brackets, the indent after （
  std::vector<Event> lines = Events(EV_LINE_DRAWN);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].args[1], "26");
  EXPECT_EQ(CallText("get_last_line_msg$"), "（あいうえおかきくけ）");
  g_events.clear();
  Area(10, 100, 200, 200);
  Text().lineText[0] = 0;
  Scene("blanks");
  EXPECT_EQ(CallText("get_last_line_msg$"), "a b\x81\x40" "c");
  EXPECT_EQ(Red(10 + 8 + 1, 102), 0);  // the "|" became a blank
  g_events.clear();
  Text().lineText[0] = 0;
  Scene("pieces");
  EXPECT_EQ(CallText("get_last_line_msg$"), "あいう421.500000え");
}

TEST_F(TextScenes, EveryCommandLetter) {
  Text().consoleOn = 1;
  Scene("commands");
  const TextStyle &s = Text().console;
  EXPECT_EQ(s.colour, 255);
  EXPECT_EQ(s.edgeColour, -1);
  EXPECT_EQ(s.size, 24);
  EXPECT_EQ(s.width, 12);  // -1: half the size
  EXPECT_EQ(s.linePitch, 30);
  EXPECT_EQ(s.proportional, 1);
  EXPECT_EQ(s.serif, 1);
  EXPECT_EQ(Events(EV_GRAPHIC).at(0).args, (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(Events(Key("X_CONTROL")).at(0).args[0], "ctl");
  ASSERT_EQ(g_voices.size(), 1u);
  EXPECT_EQ(g_voices[0].file, "voice\\a01.ogg");
  EXPECT_EQ(g_voices[0].loop, 1);
  EXPECT_EQ(g_voices[0].live, 1);
  // "o" moved the cursor by (3, 4) for the overlay text, "r" put it back; the overlay
  // text is not in the last-text buffers.
  EXPECT_EQ(Red(104, 56), 255);
  EXPECT_EQ(Text().lineText[0], 0);
  EXPECT_EQ(Events(Key("PAUSE")).size(), 1u);
  EXPECT_EQ(s.speed, -1);  // the pause
  EXPECT_EQ(s.cursorX, 10);  // "n": start x + indent, one line pitch down
  EXPECT_EQ(s.cursorY, 80);
  const std::vector<std::string> h = History();
  ASSERT_EQ(h.size(), 13u);
  EXPECT_EQ(h[0], "\\c0x000000ff0xffffffff");
  EXPECT_EQ(h[1], "\\f0x000000180xffffffff0x0000001e0x00000001ＭＳ 明朝");
  EXPECT_EQ(h[2], "\\l0x000000640x00000032");
  EXPECT_EQ(h[3], "\\g0x000000010xffffff9d0x000000030xffffff9d0xffffff9d0xffffff9d");
  EXPECT_EQ(h[6], "\\v1voice\\a01.ogg");
  EXPECT_EQ(h[8], "ov");
  EXPECT_EQ(h[10], "\\q");  // an unknown letter only goes to the history
  EXPECT_EQ(h[12], "\\n");
}

TEST_F(TextScenes, TimedWaitsDoNotLeakIntoTheNextWait) {
  Scene("timed", 3000);
  const std::vector<Event> x = Events(Key("X_CONTROL"));
  ASSERT_EQ(x.size(), 4u);
  EXPECT_GE(x[1].clock - x[0].clock, 500);
  EXPECT_LT(x[1].clock - x[0].clock, 520);
  EXPECT_GE(x[2].clock - x[1].clock, 100);  // the wait after "t" waited its own time
  EXPECT_EQ(x[3].clock, x[2].clock);        // no-wait: "t" is skipped
  const std::vector<std::string> h = History();
  EXPECT_EQ(std::count(h.begin(), h.end(), "\\t0x000001f4"), 2);  // logged once each
}

TEST_F(TextScenes, SkipNewlineAndSpeechNewlines) {
  Text().consoleOn = 1;
  Scene("newline");
  const std::vector<std::string> h = History();
  // the first "n" at the start of the area is ignored and not logged; inside 「 」 the
  // newline keeps the line text ("N")
  EXPECT_EQ(h, (std::vector<std::string>{"\\n", "「あ", "\\N", "い」", "\\n", "う"}));
  EXPECT_EQ(Call("console_abs_y"), 20 + 3 * 20);
  EXPECT_EQ(CallText("get_last_line_msg$"), "う");
  EXPECT_EQ(CallText("get_last_msg$"), "");  // the first "n" cleared the first-line flag
}

TEST_F(TextScenes, OverflowClearsAndNoProgressCasesEndDrawn) {
  Text().consoleOn = 1;
  Area(10, 20, 80, 40);
  Scene("long");
  EXPECT_EQ(Events(Key("CONSOLE_CLS")).size(), 2u);
  EXPECT_EQ(LineWidths(), (std::vector<int32_t>{80, 80, 80, 80, 80}));
  EXPECT_EQ(ErrorsSeen(), 2);
  // An area narrower than a character and lower than the font: each character is
  // drawn clipped at the start, the page cleared between them, nothing lost.
  g_events.clear();
  Config("HAMIDEOUT 0\n");
  Area(10, 20, 8, 10);
  Scene("kinsoku");
  EXPECT_EQ(LineWidths().size(), 9u);
  EXPECT_EQ(Events(Key("CONSOLE_CLS")).size(), 8u);
}

TEST_F(TextScenes, HistoryCountsStepsAndReplayWithVoiceLines) {
  Text().consoleOn = 1;
  Scene("history");
  EXPECT_EQ(Call("console_num_hist"), 2);
  EXPECT_EQ(Call("console_num_hist_wipe"), 3);
  const int32_t last = Call("console_prev", {-1});
  EXPECT_EQ(Call("console_prev_wipe", {-1}), last);
  const int32_t click = Call("console_prev", {last});
  EXPECT_EQ(Call("console_next", {click}), last);
  EXPECT_EQ(Call("console_hist_pos", {2}), click);
  const size_t logged = History().size();

  g_events.clear();
  g_voices.clear();
  Scene("replay_page");
  EXPECT_EQ(History().size(), logged);  // nothing appended while replaying
  EXPECT_EQ(Events(Key("CONSOLE_CLS")).size(), 1u);
  EXPECT_EQ(Events(EV_REPLAY_PAUSE).size(), 1u);
  EXPECT_EQ(Events(Key("PAUSE")).size(), 0u);
  EXPECT_EQ(LineWidths().size(), 2u);
  ASSERT_EQ(g_voices.size(), 3u);
  EXPECT_EQ(g_voices[0].live, 0);
  EXPECT_EQ(Call("voice_line_count"), 1);
  EXPECT_EQ(CallText("voice_line_file$", {0}), "v1.ogg");
  EXPECT_EQ(CallText("voice_line_file2$", {0}), "v2.ogg,v3.ogg");
  EXPECT_EQ(Call("voice_line_y", {0}), 20);
  EXPECT_EQ(Call("voice_line_height", {0}), 40);
  EXPECT_EQ(CallText("voice_line_file$", {20}), "");
  EXPECT_EQ(Call("voice_line_y", {-1}), 0);
  EXPECT_EQ(Text().replay, 0);
  EXPECT_EQ(Text().console.noWait, 0);

  g_voices.clear();
  Scene("redraw_page");  // no-wait: voices are not played
  EXPECT_EQ(g_voices.size(), 0u);
  EXPECT_EQ(Call("voice_line_count"), 1);

  Call("console_hist_drop_last");
  EXPECT_EQ(Call("console_num_hist"), 1);
  Call("console_hist_clear");
  EXPECT_EQ(Call("console_num_hist"), 1);
  EXPECT_EQ(Call("console_prev", {-1}), HISTORY_BYTES);
}

TEST_F(TextScenes, SuspendedLogAndColourDuringReplay) {
  Text().consoleOn = 1;
  Call("console_log_suspend");
  Scene("speech");
  EXPECT_EQ(History().size(), 0u);
  Call("console_log_resume");
  Scene("history");
  const size_t logged = History().size();
  // console_color from a second thread while the main thread replays
  Text().replay = 1;
  SetInt("@i0@GLOBAL", 0x123456);
  Scene("call_console_color", 50);
  EXPECT_EQ(Text().console.colour, 0x123456);
  EXPECT_EQ(History().size(), logged);
  Text().replay = 0;
}

TEST_F(TextScenes, DamagedLogAndReleasedConsolePage) {
  Text().consoleOn = 1;
  uint8_t *log = MessageLogBuffer();
  for (int k = 0; k < HISTORY_BYTES; ++k) log[k] = uint8_t((k * 7919) >> 3);
  log[HISTORY_BYTES - 5] = '\\';
  log[HISTORY_BYTES - 4] = 'w';
  log[HISTORY_BYTES - 3] = 0;
  log[HISTORY_BYTES - 2] = 5;
  log[HISTORY_BYTES - 1] = 0;
  Scene("replay_page");
  Scene("replay_click");
  EXPECT_GE(Call("console_num_hist"), 1);
  EXPECT_EQ(Text().replay, 0);
  // The console's page released after console_set: the next draw goes to the front buffer.
  PageRecord *page = CreatePage24Clear(200, 100, 0);
  EXPECT_EQ(Call("console_set", {PageHandle(page), 0, 0, 200, 100}), 0);
  EXPECT_EQ(Text().console.page, PageHandle(page));
  ReleasePage(page, 1);
  g_events.clear();
  Scene("blanks");
  ASSERT_EQ(LineWidths().size(), 1u);
  EXPECT_EQ(Events(EV_LINE_DRAWN)[0].args[0], std::to_string(PageHandle(g_front)));
  EXPECT_EQ(Red(2, 2), 255);
  Call("console_set", {12345, 0, 0, 10, 10});
  EXPECT_EQ(ErrorsSeen(), 1);
  EXPECT_EQ(Text().console.page, PageHandle(g_front));
}

}  // namespace
