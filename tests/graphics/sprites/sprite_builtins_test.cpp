// The sprite built-ins called from an assembled script through the dispatcher: results,
// messages for bad handles and counts, the table limits, waits ending on the right
// tick, drawing order, hide counters, sprite_paste, the invalidation controls, and a
// table of hostile arguments that must end without a crash or a huge allocation.
#include <gtest/gtest.h>
#include <math.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "core/interp/interp_hooks.h"
#include "core/interp/interp_loop.h"
#include "core/interp/script_thread.h"
#include "core/interp/script_value.h"
#include "core/interp/script_vars.h"
#include "core/util/crc.h"
#include "graphics/sprite_builtins.h"
#ifdef _WIN32
#include <windows.h>

#include "core/datafs/datafile.h"
#include "core/interp/diag_mode.h"
#include "graphics/picture_cache.h"
#endif
#include "tests/core/interp_support/interp_env.h"
#include "tests/graphics/sprites/sprite_fixture.h"

namespace sprite_test {
namespace {

// A call argument: an int, a float or a text.
struct Arg {
  // Call looks at text first, then at this flag, so exactly one of text, f and i carries the given
  // value.
  int isFloat;
  int32_t i;
  float f;
  const char *text = nullptr;
  // The implicit constructors let a brace list mix kinds, as in {s->handle, 45.0, 1000, 1}. The
  // literal's type decides: 2.0 is passed as a float, 2 as an int.
  Arg(int32_t v) : isFloat(0), i(v), f(0) {}  // NOLINT: plain values read as ints
  Arg(double v) : isFloat(1), i(0), f(float(v)) {}  // NOLINT
  // Only the pointer is kept, so the text must live until Call has turned it into a script string.
  Arg(const char *t) : isFloat(0), i(0), f(0), text(t) {}  // NOLINT
};

// The hash is taken over the whole spelling, type mark and @GLOBAL included, so a name must be
// written identically wherever it is set and read. The copy leaves the caller's item without hash
// and scope.
void SetGlobal(const std::string &name, const Item &value) {
  Item it = value;
  it.hash = Crc32String(name.c_str());
  it.scope = SCOPE_GLOBAL;
  FindOrCreateVariable(&it, nullptr);
}

class SpriteBuiltins : public InterpTest {
 protected:
  // The interpreter environment comes up first, because the built-ins and frame hooks are put into
  // it. The hooks link the script loop to the real frame limiter and sprite update, so waits here
  // end through real frames.
  void SetUp() override {
    InterpTest::SetUp();
    SpriteWorldSetUp();
    RegisterSpriteCoreBuiltins();
    FrameHooks &h = Hooks().frame;
    h.frameLimiterTick = [](int request) { return int(FrameLimiterTick(request)); };
    h.updateSprites = UpdateSprites;
    h.getInvalidateDisable = [] { return int(GetInvalidateDisable()); };
    page = CreatePage24(64, 32, 0);
    // The first byte of each pixel is x + y, at most 63 + 31 = 94, so it never wraps. A drawn
    // pixel can be traced back to its source: (4, 2) holds 6 and (11, 9) holds 20.
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) Pixel(page, x, y)[0] = uint8_t(x + y);
    dest = Solid(640, 480, 0);
  }
  // Taken down in the reverse order of SetUp: the sprites go while the interpreter they were
  // registered with still stands.
  void TearDown() override {
    SpriteWorldTearDown();
    InterpTest::TearDown();
  }
  // Runs "$<name>_<n>@GLOBAL" with the arguments in the globals; the int result.
  int32_t Call(const char *name, std::vector<Arg> args, int passes = 50) {
    // Argument k goes into a global named after its kind and index. Call("sprite_move", {h, 10,
    // 20}) sets @i0, @i1 and @i2 and then runs $sprite_move_3@GLOBAL, so the script needs one
    // function for each name and argument count used here.
    for (size_t k = 0; k < args.size(); ++k) {
      const std::string key = std::to_string(k);
      if (args[k].text) {
        // A text has no int or float counterpart, so only the @s global is set; the int item is
        // just a base whose type and value are replaced.
        Item it = MakeIntItem(0);
        it.type = TYPE_STRING;
        it.value.s = NewStringFromText(args[k].text);
        SetGlobal("@s" + key + "$@GLOBAL", it);
        continue;
      }
      // An int is stored as a float as well, and a float as an int. Converting a float outside the
      // int range is undefined, so one of magnitude 2e9 or more, such as 1e30, gives 0 as its int
      // form.
      SetGlobal(args[k].isFloat ? "@f" + key + "%@GLOBAL" : "@i" + key + "@GLOBAL",
                args[k].isFloat ? MakeFloatItem(args[k].f) : MakeIntItem(args[k].i));
      // The other kind of the same argument, for built-ins that read it as the other.
      SetGlobal(args[k].isFloat ? "@i" + key + "@GLOBAL" : "@f" + key + "%@GLOBAL",
                args[k].isFloat ? MakeIntItem(fabsf(args[k].f) < 2e9f ? int32_t(args[k].f) : 0) : MakeFloatItem(float(args[k].i)));
    }
    // A marker that shows whether the script stored an int result. It survives a call that answers
    // elsewhere, such as the scale queries, which answer in @fresult%.
    SetGlobal("@result@GLOBAL", MakeIntItem(-12345));
    const std::string function = "$" + std::string(name) + "_" + std::to_string(args.size()) + "@GLOBAL";
    // Thread 0 is the main thread, which matters for waits while drawing is disabled. The run is
    // bounded by passes, so a call that waits needs a larger number than the default 50.
    StartAt(0, "SPRITES", function.c_str());
    RunAll(passes);
    return IntVar("@result@GLOBAL");
  }
  // Uses the six-argument form, so the sprite shows a w by h part of page starting at (x, y) and
  // draws onto dest, not onto the front buffer.
  SpriteRecord *Make(int32_t x = 0, int32_t y = 0, int32_t w = 8, int32_t h = 8) {
    return SpriteFromHandle(Call("sprite_create", {PageHandle(page), x, y, w, h, PageHandle(dest)}));
  }
  // Errors since the last look, with the last text.
  std::string TakeError() {
    // Compares the running error count with the count at the last look. No new error gives an
    // empty text; several new ones give only the last. Each look moves the mark, so an error is
    // returned once.
    int seen = ErrorsSeen();
    std::string last = seen > errorsBefore ? LastError() : std::string();
    errorsBefore = seen;
    return last;
  }
  // Only the tail is compared, so whatever stands before the message does not matter. The size
  // test must come first: the sizes are unsigned, and a text shorter than the tail would wrap the
  // subtraction to a huge position.
  static bool Ends(const std::string &text, const char *tail) {
    const std::string t = tail;
    return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
  }
  PageRecord *page = nullptr, *dest = nullptr;
  int errorsBefore = 0;
};

// With a page alone the sprite shows all of it, 64 by 32, draws to the front buffer and starts
// parked at the head of the drawing list.
TEST_F(SpriteBuiltins, CreationQueriesAndRelease) {
  const int32_t whole = Call("sprite_create", {PageHandle(page)});
  SpriteRecord *s = SpriteFromHandle(whole);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->dest, Front());
  EXPECT_EQ(s->x, SPRITE_PARKED);
  EXPECT_EQ(s->level, 0);
  EXPECT_EQ(FirstSprite(), s);
  EXPECT_EQ(Call("sprite_len_x", {whole}), 64);
  EXPECT_EQ(Call("sprite_len_y", {whole}), 32);
  EXPECT_EQ(Call("sprite_get_page", {whole}), PageHandle(page));
  EXPECT_EQ(Call("sprite_is_exist", {whole}), 1);
  EXPECT_EQ(TakeError(), "");
  // Three arguments: the count message, then the whole page.
  const int32_t three = Call("sprite_create", {PageHandle(page), 1, 2});
  EXPECT_TRUE(Ends(TakeError(), "sprite_create : パラメータは１個か５個か６個(_no, _x, _y, _xl, _y, _topage)のどれかにして下さい"));
  EXPECT_EQ(Call("sprite_len_x", {three}), 64);
  // A clip width of 0: reported, made 1 wide.
  const int32_t thin = Call("sprite_create", {PageHandle(page), 0, 0, 0, 5, PageHandle(dest)});
  EXPECT_TRUE(Ends(TakeError(), "sprite_create : 大きさが０以下のスプライトは作成できません"));
  EXPECT_EQ(Call("sprite_len_x", {thin}), 1);
  EXPECT_EQ(SpriteFromHandle(thin)->dest, dest);
  // Unlike a bad count or size, which is reported and still yields a sprite, a bad source or
  // destination page yields handle 0.
  EXPECT_EQ(Call("sprite_create", {12345}), 0);
  EXPECT_TRUE(Ends(TakeError(), "sprite_create : ページが存在しません"));
  EXPECT_EQ(Call("sprite_create", {PageHandle(page), 0, 0, 1, 1, 12345}), 0);
  EXPECT_TRUE(Ends(TakeError(), "sprite_create : 転送先ページが存在しません"));
  const int32_t ext = Call("sprite_create_ext", {PageHandle(page)});
  EXPECT_EQ(SpriteFromHandle(ext)->transform, 1);
  EXPECT_EQ(Call("sprite_release", {whole}), 0);
  EXPECT_EQ(Call("sprite_is_exist", {whole}), 0);
  EXPECT_EQ(TakeError(), "");  // sprite_is_exist never reports
  EXPECT_EQ(IsNotPage(PageHandle(page)), 0);  // the source stays without auto-release
}

// Each call gets a handle that names no sprite and must report it and return. The messages are
// expected letter for letter, including those that carry another name than the call:
// sprite_is_move reports as is_sprite_move, and the _abs forms report without _abs.
TEST_F(SpriteBuiltins, EveryBadSpriteHasItsMessage) {
  struct Case {
    const char *name;
    // Selects the script function through the size of the argument list, and also which kind of
    // bad handle is passed.
    int argc;
    const char *message;
  } cases[] = {
      {"sprite_push", 1, "sprite_push: スプライトが存在しません"},
      {"sprite_pop", 1, "sprite_pop: スプライトが存在しません"},
      {"sprite_clip", 5, "sprite_clip: スプライトが存在しません"},
      {"sprite_release", 1, "sprite_release : スプライトが存在しません"},
      {"sprite_page_auto_release", 1, "sprite_page_auto_release : スプライトが存在しません"},
      {"sprite_paste", 2, "sprite_paste : スプライトが存在しません"},
      {"sprite_move", 3, "sprite_move : スプライトが存在しません"},
      {"sprite_move_wait", 1, "sprite_move_wait : スプライトが存在しません"},
      {"sprite_animate_wait", 1, "sprite_animate_wait : スプライトが存在しません"},
      {"sprite_alfa_wait", 1, "sprite_alfa_wait : スプライトが存在しません"},
      {"sprite_animate_define", 3, "sprite_animate_define : スプライトが存在しません"},
      {"sprite_animate_define_abs", 3, "sprite_animate_define : スプライトが存在しません"},
      {"sprite_animate_add", 3, "sprite_animate_add : スプライトが存在しません"},
      {"sprite_alfa_define", 3, "sprite_alfa_define : スプライトが存在しません"},
      {"sprite_alfa_define_abs", 3, "sprite_alfa_define : スプライトが存在しません"},
      {"sprite_alfa_set", 2, "sprite_alfa_set : スプライトが存在しません"},
      {"sprite_tl_set", 2, "sprite_tl_set : スプライトが存在しません"},
      {"sprite_priority_high", 1, "sprite_priority_high : 第１パラメータのスプライトが存在しません"},
      {"sprite_priority_low", 1, "sprite_priority_low : 第１パラメータのスプライトが存在しません"},
      {"sprite_priority_high_single", 1, "sprite_priority_high_single : 第１パラメータのスプライトが存在しません"},
      {"sprite_priority_low_single", 1, "sprite_priority_low_single : 第１パラメータのスプライトが存在しません"},
      {"sprite_get_pos_x", 1, "sprite_get_pos_x : スプライトが存在しません"},
      {"sprite_get_pos_y", 1, "sprite_get_pos_y : スプライトが存在しません"},
      {"sprite_is_move", 1, "is_sprite_move : スプライトが存在しません"},
      {"sprite_rotate", 2, "sprite_rotate : スプライトが存在しません"},
      {"sprite_xmodify_define", 3, "sprite_xmodify_define : スプライトが存在しません"},
      {"sprite_xmodify_set", 2, "sprite_xmodify_set : スプライトが存在しません"},
      {"sprite_ymodify_define", 3, "sprite_ymodify_define : スプライトが存在しません"},
      {"sprite_ymodify_set", 2, "sprite_ymodify_set : スプライトが存在しません"},
      {"sprite_xmodify_get%", 1, "ps_sprite_xmodify_get%: スプライトが存在しません"},
      {"sprite_ymodify_get%", 1, "ps_sprite_ymodify_get%: スプライトが存在しません"},
      {"sprite_get_page", 1, "ps_sprite_get_page: スプライトが存在しません"},
      {"sprite_set_smooth_animation", 1, "ps_sprite_set_smooth_animation: スプライトが存在しません"},
      {"sprite_len_x", 1, "sprite_len_x : スプライトが存在しません"},
      {"sprite_len_y", 1, "sprite_len_y : スプライトが存在しません"},
  };
  const int32_t gone = Make()->handle;
  Call("sprite_release", {gone});  // a handle that was a sprite
  for (const Case &c : cases) {
    std::vector<Arg> args(size_t(c.argc), Arg(1));
    // Calls with more than two arguments get the handle of a released sprite, the others a number
    // that was never handed out, so both kinds of bad handle are covered. The remaining arguments
    // are all 1.
    args[0] = Arg(c.argc > 2 ? gone : 0x0FFFFFFF);
    // Set to 0 before each case, so the 1.0 expected below can only come from this call and not
    // from an earlier scale query.
    SetGlobal("@fresult%@GLOBAL", MakeFloatItem(0.0f));
    // A name ending in % answers with a float in @fresult%, so @result keeps its marker of -12345;
    // the other calls give 0.
    const bool scaleQuery = c.name[strlen(c.name) - 1] == '%';
    EXPECT_EQ(Call(c.name, args), scaleQuery ? -12345 : 0) << c.name;
    EXPECT_TRUE(Ends(TakeError(), c.message)) << c.name << ": " << LastError();
    if (scaleQuery) EXPECT_FLOAT_EQ(FloatVar("@fresult%@GLOBAL"), 1.0f);  // answered 1.0
  }
  // Second arguments of the priority calls.
  SpriteRecord *s = Make();
  // The first sprite is valid here, so the check gets as far as the second handle, 77, and the
  // message names the second parameter.
  for (const char *name : {"sprite_priority_high", "sprite_priority_low", "sprite_priority_high_single",
                           "sprite_priority_low_single"}) {
    Call(name, {s->handle, 77});
    EXPECT_TRUE(Ends(TakeError(), (std::string(name) + " : 第２パラメータのスプライトが存在しません").c_str())) << name;
  }
  Call("sprite_paste", {s->handle, 12345});
  EXPECT_TRUE(Ends(TakeError(), "sprite_paste : 出力先ページが存在しません"));
  Call("invalidate_rect", {12345});
  EXPECT_TRUE(Ends(TakeError(), "invalidate_rect : ページが存在しません"));
  // A query with a bad handle and a balanced disable and enable must add no error; the enable also
  // brings the drawing counter back for whatever runs next.
  Call("sprite_is_exist", {12345});
  Call("invalidate_disable", {});
  Call("invalidate_enable", {});
  EXPECT_EQ(TakeError(), "");
}

// A move without a duration is a jump that stays pending until a frame carries it out. Until then
// the position queries answer with its target, while a timed move answers with the sprite's
// present place.
TEST_F(SpriteBuiltins, MovesAndPositions) {
  SpriteRecord *s = Make();
  Call("sprite_move", {s->handle, 10, 20});
  EXPECT_EQ(Call("sprite_get_pos_x", {s->handle}), 10);  // before the next frame
  EXPECT_EQ(Call("sprite_get_pos_y", {s->handle}), 20);
  EXPECT_EQ(Call("sprite_is_move", {s->handle}), 1);
  Call("sprite_move", {s->handle, 30, 40, 100});
  EXPECT_EQ(s->moveStartX, 10);  // a second move of the same tick starts at the jump's target
  EXPECT_EQ(s->moveStartY, 20);
  EXPECT_EQ(Call("sprite_get_pos_x", {s->handle}), SPRITE_PARKED);  // timed: where it is now
  SpriteRecord *never = Make();
  // A sprite that was never moved answers 0, although its x field holds SPRITE_PARKED.
  EXPECT_EQ(Call("sprite_get_pos_x", {never->handle}), 0);
  // Easing flags travel in the duration word.
  Call("sprite_move", {s->handle, 0, 0, int32_t(500 | EASE_X_DECEL)});
  // The word 500 | EASE_X_DECEL is split again: the duration keeps 500 and the flag goes to
  // moveEasing.
  EXPECT_EQ(s->moveDuration, 500);
  EXPECT_EQ(s->moveEasing, EASE_X_DECEL);
}

// The _marked script functions leave one mark before the wait and one after it, so two marks prove
// that the wait ended, and the clock of the second tells when.
TEST_F(SpriteBuiltins, WaitsEndOnTheTickTheAnimationEnds) {
  SpriteRecord *s = Make();
  Call("sprite_move", {s->handle, 100, 0, 100});
  const int32_t start = s->moveStart;
  // The wait lasts many passes, so the run is given 5000 instead of 50.
  Call("sprite_move_wait_marked", {s->handle}, 5000);
  ASSERT_EQ(Marks().size(), 2u);
  EXPECT_EQ(s->moveState, MOVE_ARRIVED);
  EXPECT_EQ(s->x, 100);
  // The wait ends at the first pass after the frame that arrived: at most one frame gap late.
  EXPECT_GE(Marks()[1].clock - start, 100);
  EXPECT_LE(Marks()[1].clock - start, 100 + 13);
  // The finished wait must leave no wake time behind in the script frame; having no current frame
  // counts as 0.
  EXPECT_EQ(CurrentFrame() ? CurrentFrame()->wakeTime : 0, 0);

  // A frame table of pairs only ends the wait after its first round.
  Marks().clear();
  Call("sprite_animate_define", {s->handle, 0, 100, 1, 100});
  // Two frames of 100 ticks each make a round of 200. A table of pairs only wraps and runs on, so
  // the wait must end on ANIM_WRAPPED and not wait for a stop. The start is read before the wait
  // runs.
  const int32_t round = s->frame.start;
  Call("sprite_animate_wait_marked", {s->handle}, 5000);
  ASSERT_EQ(Marks().size(), 2u);
  EXPECT_EQ(s->frame.state, ANIM_WRAPPED);
  EXPECT_GE(Marks()[1].clock - round, 200);
  EXPECT_LE(Marks()[1].clock - round, 200 + 13);

  Marks().clear();
  // The level travels to 200 over 50 ticks and, unlike a wrapping table, stops there, which ends
  // the wait.
  Call("sprite_alfa_set", {s->handle, 200, 50});
  Call("sprite_alfa_wait_marked", {s->handle}, 5000);
  EXPECT_EQ(s->level, 200);
  EXPECT_EQ(s->levelAnim.state, ANIM_STOPPED);
}

// Shows how a wait depends on the thread while drawing is disabled: the main thread is let
// through, because no frame would ever end its wait, while another thread stays in it.
TEST_F(SpriteBuiltins, WaitsWhileDrawingIsDisabled) {
  SpriteRecord *s = Make();
  Call("sprite_move", {s->handle, 100, 0, 1000});
  Call("invalidate_disable", {});
  Call("sprite_move_wait_marked", {s->handle}, 5000);  // the main thread goes on at once
  ASSERT_EQ(Marks().size(), 2u);
  // Equal pass numbers mean that the wait did not give up even one pass.
  EXPECT_EQ(Marks()[1].pass, Marks()[0].pass);
  // Another thread keeps waiting: no frame comes while drawing is disabled. (The loop
  // ends a run only while drawing is enabled: the pass hook enables it after 200 passes.)
  Marks().clear();
  // The argument is set by hand because Call starts only thread 0 and this wait has to run on
  // thread 1.
  SetGlobal("@i0@GLOBAL", MakeIntItem(s->handle));
  // Both variables are static so that the lambda can reach them without a capture. The
  // environment's own hook is kept here, called from the replacement on every pass, and put back
  // after the run.
  static void (*countPass)() = Hooks().input.snapshotInput;
  static int passes;
  passes = 0;
  Hooks().input.snapshotInput = [] {
    countPass();
    // Tests for equality, so drawing is enabled exactly once and the counter goes from 1 back to
    // 0. A second call would take it to -1.
    if (++passes == 200) EnableInvalidate();
  };
  StartAt(1, "SPRITES", "$sprite_move_wait_marked_1@GLOBAL");
  RunAll(200);
  Hooks().input.snapshotInput = countPass;
  // Only the mark before the wait is there: thread 1 is still waiting and the move has not
  // arrived.
  EXPECT_EQ(Marks().size(), 1u);
  EXPECT_EQ(s->moveState, MOVE_MOVING);
  EXPECT_GE(passes, 200);
  EXPECT_EQ(GetInvalidateDisable(), 0);
  // Raises the counter again so that the script's own invalidate_enable has something to undo. The
  // waiting thread is freed first, so that it cannot go on during the next call.
  DisableInvalidate();
  FreeAllThreads();
  Call("invalidate_enable", {});
  EXPECT_EQ(GetInvalidateDisable(), 0);
  // invalidate_enable without a disable: -1, which stops frames too.
  Call("invalidate_enable", {});
  EXPECT_EQ(GetInvalidateDisable(), -1);
  // The limiter grants no frame for any counter other than 0, so -1 blocks drawing just as 1 does.
  EXPECT_EQ(FrameLimiterTick(1), 0);
}

TEST_F(SpriteBuiltins, TableLimitsAndShapes) {
  SpriteRecord *s = Make();
  // Builds a sprite handle followed by n pairs of value and duration, the values cycling through 0
  // to 3. With held, a last value without duration is added: pairs(63, true) gives 1 + 126 + 1 =
  // 128 arguments and 64 keys.
  auto pairs = [&](int n, bool held) {
    std::vector<Arg> args{s->handle};
    for (int k = 0; k < n; ++k) {
      args.push_back(k % 4);
      args.push_back(10);
    }
    if (held) args.push_back(3);
    return args;
  };
  Call("sprite_animate_define", pairs(63, true));  // 64 keys: accepted
  EXPECT_EQ(TakeError(), "");
  EXPECT_EQ(s->frame.count, 64);
  EXPECT_EQ(s->frame.state, ANIM_RUNNING);
  // 64 timed pairs are one too many, although 63 pairs and a held key, also 64 keys, were
  // accepted. The refused table is left stopped with a count of 63.
  Call("sprite_animate_define", pairs(64, false));
  EXPECT_TRUE(Ends(TakeError(), "sprite_animate_define : アニメデータが多すぎです！"));
  EXPECT_EQ(s->frame.state, ANIM_STOPPED);
  EXPECT_EQ(s->frame.count, 63);
  Call("sprite_animate_define_abs", pairs(64, false));
  EXPECT_TRUE(Ends(TakeError(), "sprite_animate_define_abs : アニメデータが多すぎです！"));
  // The refused calls leave a full table, so even a single further pair is reported.
  Call("sprite_animate_add", pairs(1, false));
  EXPECT_TRUE(Ends(TakeError(), "sprite_animate_add : アニメデータが多すぎです！"));
  Call("sprite_alfa_define", pairs(30, true));
  EXPECT_EQ(TakeError(), "");
  EXPECT_EQ(s->levelAnim.count, 32);  // 31 keys and the closing entry
  // The limit for levels is 30 timed pairs, as one entry goes to a held key and one to the closing
  // entry; the 31st pair is refused.
  Call("sprite_alfa_define", pairs(31, false));
  EXPECT_TRUE(Ends(TakeError(), "sprite_alfa_define : アニメデータが多すぎです！"));
  Call("sprite_alfa_define_abs", pairs(31, false));
  EXPECT_TRUE(Ends(TakeError(), "sprite_alfa_define_abs : アニメデータが多すぎです！"));
  // Scale tables alternate floats and durations.
  std::vector<Arg> scale{s->handle};
  // 31 pairs are one over the limit of the scale tables too. The value is written 2.0 so that it
  // travels as a float.
  for (int k = 0; k < 31; ++k) {
    scale.push_back(2.0);
    scale.push_back(10);
  }
  Call("sprite_xmodify_define", scale);
  EXPECT_TRUE(Ends(TakeError(), "sprite_xmodify_define : アニメデータが多すぎです！"));
  Call("sprite_ymodify_define", scale);
  EXPECT_TRUE(Ends(TakeError(), "sprite_ymodify_define : アニメデータが多すぎです！"));

  // Two arguments: one held frame; the sprite alone empties the table.
  Call("sprite_animate_define", {s->handle, 5});
  EXPECT_EQ(s->frame.count, 1);
  // A duration of -1 marks a key that is held without end.
  EXPECT_EQ(s->frameKeys[0].duration, -1);
  Call("sprite_animate_define_abs", {s->handle});
  EXPECT_EQ(s->frame.count, 0);
  EXPECT_EQ(s->frame.state, ANIM_STOPPED);
  // sprite_animate_add starts only an empty table.
  Call("sprite_animate_add", {s->handle, 1, 50, 2, 50});
  EXPECT_EQ(s->frame.state, ANIM_RUNNING);
  EXPECT_EQ(s->frame.count, 2);
  // The clock-aligned start: the last multiple of the period (100) on the script clock.
  Call("sprite_animate_define_abs", {s->handle, 0, 40, 1, 60});
  // The period is 40 + 60 = 100, so the start is the clock rounded down to a hundred: at 1234 it
  // would be 1200. It therefore lies at most 99 ticks back, and sprites with equal periods run in
  // step.
  EXPECT_EQ(s->frame.start % 100, 0);
  EXPECT_LE(GetFrameTime() - s->frame.start, 99);
  Call("sprite_alfa_define", {s->handle, 100, 200, 50});
  // A timed key, a held key and the closing entry make three. The closing entry at index 2 repeats
  // the held level 50 with duration -1.
  EXPECT_EQ(s->levelAnim.count, 3);
  EXPECT_EQ(s->levelKeys[2].value, 50);
  EXPECT_EQ(s->levelKeys[2].duration, -1);
  // sprite_tl_set restarts the table on one held key without starting it.
  s->levelAnim.state = ANIM_STOPPED;
  Call("sprite_tl_set", {s->handle, 77});
  EXPECT_EQ(s->levelAnim.state, ANIM_STOPPED);
  // An index of -1 means that no key has been taken up yet.
  EXPECT_EQ(s->levelAnim.index, -1);
  Call("sprite_alfa_set", {s->handle, 90});
  EXPECT_EQ(s->level, 90);
  Call("sprite_xmodify_set", {s->handle, 2.5});
  EXPECT_EQ(s->transform, 1);
  EXPECT_FLOAT_EQ(s->xScale.value, 2.5f);
  Call("sprite_ymodify_get%", {s->handle});
  EXPECT_FLOAT_EQ(FloatVar("@fresult%@GLOBAL"), 1.0f);
  // A last argument of 1 makes the turn continuous. The two-argument form then ends it and sets
  // the angle at once.
  Call("sprite_rotate", {s->handle, 45.0, 1000, 1});
  EXPECT_EQ(s->rotateState, ROTATE_CONTINUOUS);
  Call("sprite_rotate", {s->handle, 10.0});
  EXPECT_EQ(s->rotateState, ROTATE_NONE);
  EXPECT_FLOAT_EQ(s->angle, 10.0f);
  EXPECT_EQ(s->renderTime, 0);
}

TEST_F(SpriteBuiltins, DrawingOrderAndHideCounters) {
  SpriteRecord *a = Make(), *b = Make(), *c = Make();
  // Follows the list from the first sprite along down, so the result runs from top to bottom. New
  // sprites enter at the top, which is why a, b, c come out as c, b, a.
  auto order = [] {
    std::vector<SpriteRecord *> out;
    for (SpriteRecord *s = FirstSprite(); s; s = s->down) out.push_back(s);
    return out;
  };
  using V = std::vector<SpriteRecord *>;
  EXPECT_EQ(order(), (V{c, b, a}));
  Call("sprite_priority_high", {a->handle});
  EXPECT_EQ(order(), (V{a, c, b}));
  // The _single form places b directly below a and puts it into a's group, whose handle is a's
  // own. The next calls, without _single, work against that whole group.
  Call("sprite_priority_low_single", {b->handle, a->handle});
  EXPECT_EQ(order(), (V{a, b, c}));
  EXPECT_EQ(b->group, a->handle);
  Call("sprite_priority_low", {c->handle, a->handle});  // below the bottom of a's group (a, b)
  EXPECT_EQ(order(), (V{a, b, c}));
  // Naming b moves c above a as well, since a is the top of b's group; placing c directly above b
  // would have split the two.
  Call("sprite_priority_high", {c->handle, b->handle});  // above the top of the group
  EXPECT_EQ(order(), (V{c, a, b}));
  // The _single form goes by the named sprite alone, so b leaves its place under a and lands
  // directly above c.
  Call("sprite_priority_high_single", {b->handle, c->handle});
  EXPECT_EQ(order(), (V{b, c, a}));
  Call("sprite_priority_high", {a->handle, a->handle});  // the same sprite twice: no change
  EXPECT_EQ(order(), (V{b, c, a}));
  Call("sprite_priority_low", {a->handle});
  EXPECT_EQ(order(), (V{b, c, a}));

  // Without an argument the call counts for every sprite, with one for that sprite alone. Both act
  // on the same counter, so a reaches -2 and needs two pops to show again, while b needs one.
  Call("sprite_push", {});
  Call("sprite_push", {a->handle});
  EXPECT_EQ(a->hide, -2);
  EXPECT_EQ(b->hide, -1);
  Call("sprite_pop", {});
  EXPECT_EQ(a->hide, -1);
  EXPECT_EQ(b->hide, 0);
  Call("sprite_pop", {b->handle});
  EXPECT_EQ(b->hide, 0);  // a counter at 0 stays at 0
  Call("sprite_push", {a->handle, b->handle});  // other counts do nothing
  EXPECT_EQ(a->hide, -1);
}

TEST_F(SpriteBuiltins, PasteDrawsOnceOntoAnotherPage) {
  SpriteRecord *s = Make(4, 2, 8, 8);
  // The fill of 200 cannot occur in the source pattern, which ends at 94, so a pixel that still
  // reads 200 was not drawn on.
  PageRecord *target = Solid(40, 40, 200);
  Call("sprite_move", {s->handle, 3, 5});
  Call("sprite_paste", {s->handle, PageHandle(target)});
  EXPECT_EQ(s->x, 3);  // the move was brought up to date
  EXPECT_EQ(Blue(target, 3, 5), Blue(page, 4, 2));
  // The last pixel of the 8 by 8 part: 7 further each way from (3, 5) in the target and from (4,
  // 2) in the page. Column 11, one further, must be untouched.
  EXPECT_EQ(Blue(target, 10, 12), Blue(page, 11, 9));
  EXPECT_EQ(Blue(target, 11, 5), 200);
  Call("sprite_paste", {s->handle, PageHandle(target), 36, 36});  // cut at the target's edge
  // From (36, 36) only 4 by 4 pixels fit into the 40 by 40 target. Its last pixel is 3 further
  // each way, which is (4 + 3, 2 + 3) = (7, 5) in the page.
  EXPECT_EQ(Blue(target, 39, 39), Blue(page, 7, 5));
  // Level 0 is fully visible and 255 fully invisible. The earlier pastes did not reach (20, 20),
  // so it must still hold the fill.
  Call("sprite_alfa_set", {s->handle, 255});
  Call("sprite_paste", {s->handle, PageHandle(target), 20, 20});
  EXPECT_EQ(Blue(target, 20, 20), 200);  // invisible: nothing drawn
}

TEST_F(SpriteBuiltins, AutoReleaseSparesSharedPagesAndTheFrontBuffer) {
  SpriteRecord *a = Make(), *b = Make();
  // Handles are compared rather than pointers, because the page is gone by the last check.
  const int32_t source = PageHandle(page);
  Call("sprite_page_auto_release", {a->handle});
  Call("sprite_release", {a->handle});
  EXPECT_EQ(IsNotPage(source), 0);  // b still shows it
  // The mark belongs to each sprite, so b needs its own; only then does releasing the last user
  // take the page along.
  Call("sprite_page_auto_release", {b->handle});
  Call("sprite_release", {b->handle});
  EXPECT_EQ(IsNotPage(source), 1);
  const int32_t onFront = Call("sprite_create", {PageHandle(Front())});
  Call("sprite_page_auto_release", {onFront});
  Call("sprite_release", {onFront});
  EXPECT_EQ(IsNotPage(PageHandle(Front())), 0);
}

TEST_F(SpriteBuiltins, SmoothAnimationAndClip) {
  SpriteRecord *s = Make(0, 0, 16, 16);
  // The cross-fade page takes the size of the clip, here 16 by 16.
  Call("sprite_set_smooth_animation", {s->handle});
  ASSERT_NE(s->crossfadePage, nullptr);
  EXPECT_EQ(s->crossfadePage->width, 16);
  PageRecord *first = s->crossfadePage;
  Call("sprite_set_smooth_animation", {s->handle});
  EXPECT_EQ(s->crossfadePage, first);  // the first time only
  // A clip width of -3 is reported under the name sprite_create and raised to 1, while the valid
  // height of 7 is kept.
  Call("sprite_clip", {s->handle, 4, 4, -3, 7});
  EXPECT_TRUE(Ends(TakeError(), "sprite_create : 大きさが０以下のスプライトは作成できません"));
  EXPECT_EQ(s->clipW, 1);
  EXPECT_EQ(s->clipH, 7);
  // A huge clip: the cross-fade page is no bigger than the source.
  SpriteRecord *big = Make(0, 0, 2000000000, 2000000000);
  Call("sprite_set_smooth_animation", {big->handle});
  EXPECT_EQ(big->crossfadePage->width, page->width);
  EXPECT_EQ(big->crossfadePage->height, page->height);
}

// Hostile values through every built-in; then frames run over them.
TEST_F(SpriteBuiltins, HostileArgumentsEndWithoutCrashOrHugeAllocation) {
  // The minimum is written as a subtraction because 2147483648 does not fit into an int, so it
  // could not simply be negated.
  const int32_t kMax = 2147483647, kMin = -2147483647 - 1;
  SpriteRecord *s = Make();
  SpriteRecord *t = SpriteFromHandle(Call("sprite_create_ext", {PageHandle(page)}));
  const int32_t h = s->handle, ht = t->handle;
  // The steps run in order on the same two sprites, and none releases them, so the extreme values
  // of one step are still in place when the next is applied. Return values and messages are not
  // looked at.
  struct Step {
    const char *name;
    std::vector<Arg> args;
  } steps[] = {
      {"sprite_create", {PageHandle(page), kMax, kMin, kMax, kMax, PageHandle(dest)}},
      {"sprite_create", {PageHandle(page), 0, 0, kMin, kMin, PageHandle(dest), 9, 9}},
      {"sprite_create", {}},
      {"sprite_clip", {h, kMin, kMax, kMax, kMax}},
      {"sprite_move", {h, kMax, kMin, 1}},
      {"sprite_move", {h, kMin, kMax, -1}},
      {"sprite_move", {ht, kMax, kMax, int32_t(0x7FFFFFFF)}},
      {"sprite_animate_define", {h, -1, 0, kMax, -5, kMin, 0}},
      {"sprite_animate_define", {h, 0, 0, 0, 0}},
      {"sprite_animate_define_abs", {h, kMax, kMax, kMax, kMax}},
      {"sprite_animate_define_abs", {h, 1, kMin, 2, kMin}},
      {"sprite_alfa_define", {h, 100000, 1, kMin, kMax, -300}},
      {"sprite_alfa_define_abs", {h, 5, 0, 6, 0}},
      {"sprite_alfa_set", {h, -1000, -5}},
      {"sprite_alfa_set", {ht, 1000, kMax}},
      {"sprite_tl_set", {h, kMin}},
      {"sprite_rotate", {ht, 1e30, kMax, 1}},
      {"sprite_rotate", {ht, -1e30, -5, 0}},
      {"sprite_xmodify_define", {ht, 0.0, 0, 1e30, int32_t(0xFFFFFFFF)}},
      {"sprite_ymodify_define", {ht, -1e30, int32_t(0x40000000), 0.0}},
      {"sprite_xmodify_set", {ht, 0.0}},
      {"sprite_ymodify_set", {ht, 1e20, int32_t(0x20000001)}},
      {"sprite_set_smooth_animation", {h}},
      {"sprite_paste", {h, PageHandle(dest), kMax, kMin}},
      {"sprite_paste", {ht, PageHandle(dest), kMin, kMax}},
      {"invalidate_rect", {PageHandle(dest), kMin, kMin, kMax, kMax}},
      {"invalidate_rect", {PageHandle(dest), kMax, kMax, kMax, kMax}},
      {"sprite_priority_high_single", {h, h}},
      {"sprite_pop", {h}},
  };
  // Counted once both sprites exist, so only pages added by the steps weigh against the bound.
  const int pagesBefore = CountPages();
  for (const Step &step : steps) {
    Call(step.name, step.args);
    for (int frame = 0; frame < 3; ++frame) {
      // Three frames 997 ticks apart follow each step, so the stored values are also run through
      // moving, animating and drawing.
      SetTime(GetFrameTime() + 997);
      UpdateSprites();
    }
  }
  SetTime(GetFrameTime() + 1000000);
  UpdateSprites();
  EXPECT_LE(CountPages(), pagesBefore + 6);  // buffers and cross-fade pages only
  // The largest page made on purpose is dest with 640 by 480, so no buffer may be bigger, whatever
  // clip or scale was asked for. The product is taken in 64 bits so that an absurd size cannot
  // overflow and pass.
  for (PageRecord *p = FirstPage(); p; p = p->next) EXPECT_LE(int64_t(p->width) * p->height, 640 * 480);
}

#ifdef _WIN32
// sprite_create_file and sprite_create_file_ext over the pictures of the "game" folder.
class SpriteFiles : public SpriteBuiltins {
 protected:
  // Runs once for the whole suite. The folder is looked up from the working directory and handed
  // over as a full path.
  static void SetUpTestSuite() {
    char full[MAX_PATH];
    GetFullPathNameA("game", sizeof full, full, nullptr);
    SetDataFolder(full);
  }
  void SetUp() override {
    SpriteBuiltins::SetUp();
    RegisterSpriteBuiltins();
    // Emptied before and after each test, so that no test finds pictures loaded by another.
    // TearDown does it ahead of the base class, while the world that holds the pages still exists.
    ClearPictureCache();
    SetPictureCacheBudget(1 << 20);
  }
  void TearDown() override {
    ClearPictureCache();
    SpriteBuiltins::TearDown();
  }
};

TEST_F(SpriteFiles, APictureWithItsCompanion) {
  const int32_t h = Call("sprite_create_file", {"pic"});
  EXPECT_EQ(TakeError(), "");
  SpriteRecord *s = SpriteFromHandle(h);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->autoRelease, 1);
  EXPECT_EQ(s->clipW, 6);
  EXPECT_EQ(s->dest, Front());
  PageRecord *alpha = UsableAlphaPage(s->source);
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(Pixel(alpha, 2, 0)[0], 80);
  EXPECT_EQ(Blue(s->source, 3, 1), 13);
  // The handles are taken before the release, since neither the sprite nor its pages may be read
  // afterwards.
  const int32_t source = PageHandle(s->source), alphaHandle = PageHandle(alpha);
  Call("sprite_release", {h});
  EXPECT_EQ(IsNotPage(source), 1);  // the private copy and its companion go with the sprite
  EXPECT_EQ(IsNotPage(alphaHandle), 1);
  // A clip and a destination; the clip size is not checked but never below 1.
  const int32_t clipped = Call("sprite_create_file", {"plain", 1, 1, 0, 2, PageHandle(dest)});
  EXPECT_EQ(TakeError(), "");
  // A width of 0 becomes 1 as in sprite_create, but here without a message.
  EXPECT_EQ(SpriteFromHandle(clipped)->clipW, 1);
  EXPECT_EQ(SpriteFromHandle(clipped)->dest, dest);
  const int32_t three = Call("sprite_create_file", {"plain", 1, 1});
  EXPECT_TRUE(Ends(TakeError(), "sprite_create_file : パラメータは１個か５個か６個(_file, _x, _y, _xl, _yl, _topage)のどれかにして下さい"));
  EXPECT_EQ(SpriteFromHandle(three)->clipW, 6);
}

// The calls fail at different stages: a picture of the wrong depth, two sizes that do not match,
// and a destination found bad only when the sprite is to be created. Each must return 0 and leave
// no page or sprite behind.
TEST_F(SpriteFiles, RefusedCallsReleaseWhatTheyLoaded) {
  const int pages = CountPages();
  EXPECT_EQ(Call("sprite_create_file", {"deep"}), 0);
  EXPECT_TRUE(Ends(TakeError(), "は8ビットでは有りません")) << LastError();
  EXPECT_EQ(Call("sprite_create_file", {"small"}), 0);
  EXPECT_TRUE(Ends(TakeError(), "sprite_create_file : ページの大きさをそろえる必要が有ります。"));
  EXPECT_EQ(Call("sprite_create_file", {"plain", 0, 0, 1, 1, 12345}), 0);
  EXPECT_TRUE(Ends(TakeError(), "sprite_create : 転送先ページが存在しません"));
  // The cache may rightly keep loaded pictures, so it is emptied before the count; a page still
  // left then would be a leak.
  ClearPictureCache();
  EXPECT_EQ(CountPages(), pages);
  EXPECT_EQ(CountSprites(), 0);
}

TEST_F(SpriteFiles, MissingPicturesInPackagedModeAndTheExtForm) {
  // In this mode a picture that cannot be found still gives a sprite, on a page 1 wide. The name
  // decides its kind: with a trailing underscore the page is paletted, without one it is not.
  ForceDiagMode(1);
  SpriteRecord *missing = SpriteFromHandle(Call("sprite_create_file", {"nothing"}));
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->source->width, 1);
  EXPECT_EQ(missing->source->paletted, 0);
  SpriteRecord *mask = SpriteFromHandle(Call("sprite_create_file", {"nothing_"}));
  EXPECT_EQ(mask->source->paletted, 1);
  ForceDiagMode(0);
  SpriteRecord *ext = SpriteFromHandle(Call("sprite_create_file_ext", {"plain"}));
  ASSERT_NE(ext, nullptr);
  EXPECT_EQ(ext->transform, 1);
  PageRecord *alpha = UsableAlphaPage(ext->source);
  ASSERT_NE(alpha, nullptr);
  // 0 is the opaque end of the alpha scale.
  EXPECT_EQ(Pixel(alpha, 5, 3)[0], 0);  // made opaque
}
#endif

}  // namespace
}  // namespace sprite_test
