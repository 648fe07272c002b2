// Font built-ins on the operand stack: each thread draws free text with the style on
// top of its own stack, made from the default (output page = the front buffer) the
// first time a style is needed.
#include "graphics/font_builtins.h"

#include "core/builtins/builtin_results.h"
#include "core/interp/builtin_table.h"
#include "core/interp/interp_hooks.h"
#include "core/interp/script_error.h"
#include "core/interp/script_stack.h"
#include "core/interp/script_thread.h"
#include "graphics/font_files.h"
#include "graphics/font_host.h"
#include "graphics/font_render.h"
#include "graphics/font_style.h"
#include "graphics/glyph_cache.h"
#include "graphics/page.h"

// The current thread's style, a fresh default one when its stack is empty.
static TextStyle *CurrentStyle() {
  ScriptThread *t = CurrentThread();
  TextStyle *s = ThreadTextStyle(t);
  // The result of the push is returned unchecked, which is why the built-ins below test for null
  // before using the style.
  return s ? s : PushThreadTextStyle(t, FontFrontBuffer());
}

// The mode is global, not part of a style. TextRenderScale reads it at the next measuring or
// drawing: 0 gives scale 1, 2 gives scale 1 while shouldSkip holds, and anything else gives 4.
static int SetAntiUse(const BuiltinCall &call) {
  SetTextRenderMode(ArgInt(call, 0));
  return PushedInt(0);
}

static int LoadFont(const BuiltinCall &call) {
  const char *name = ArgText(call, 0);
  // Each failure code has its own message; the value pushed is 0 in every case.
  const int r = LoadFontFile(name);
  if (r == -1) ScriptError("load_font: ファイル名[%s]は使用できません", name);
  if (r == -2) ScriptError("load_font: ファイル[%s]が存在しません", name);
  if (r == -3) ScriptError("load_font: ファイル[%s]を追加できません", name);
  return PushedInt(0);
}

static int FontoutPush(const BuiltinCall &call) {
  PushThreadTextStyle(CurrentThread(), FontFrontBuffer());
  return PushedInt(0);
}

static int FontoutPop(const BuiltinCall &call) {
  PopThreadTextStyle(CurrentThread());
  return PushedInt(0);
}

static int FontoutLocate(const BuiltinCall &call) {
  TextStyle *s = CurrentStyle();
  if (!s) return PushedInt(0);
  const int32_t handle = ArgInt(call, 0);
  // The style stores the handle, not this pointer, and Fontout looks it up again, so a page
  // released in between is noticed there.
  const PageRecord *page = PageFromHandle(handle);
  if (!page) {
    ScriptError("fontout_locate: 出力先ページが存在しません");
    s->page = FontFrontBuffer();
  } else if (page->paletted) {
    ScriptError("fontout_locate: 256色のページには出力できません");
    s->page = FontFrontBuffer();
  } else {
    s->page = handle;
  }
  // The cursor is taken from the arguments even when the page was replaced by the front buffer.
  s->cursorX = ArgInt(call, 1);
  s->cursorY = ArgInt(call, 2);
  return PushedInt(0);
}

static int FontoutColor(const BuiltinCall &call) {
  TextStyle *s = CurrentStyle();
  if (!s) return PushedInt(0);
  s->colour = ArgInt(call, 0);
  // Leaving out the edge colour removes an earlier edge: -1 has style bits 127, for which PlanEdge
  // plans no passes.
  s->edgeColour = call.n >= 2 ? ArgInt(call, 1) : -1;
  return PushedInt(0);
}

static int FontoutFont(const BuiltinCall &call) {
  TextStyle *s = CurrentStyle();
  if (!s) return PushedInt(0);
  SetTextStyleFace(s, ArgText(call, 0));
  // An omitted size goes back to 20, while an omitted width, pitch or proportional flag keeps its
  // present value.
  s->size = ClampTextSize(call.n >= 2 ? ArgInt(call, 1) : 20);
  if (call.n >= 3) s->width = ClampTextSize(ArgInt(call, 2));
  if (call.n >= 4) s->linePitch = ArgInt(call, 3);
  if (call.n >= 5) s->proportional = ArgInt(call, 4);
  // This comes last because the match is worked out from the style as it now stands.
  RecomputeGlyphCacheMatch(s);
  return PushedInt(0);
}

static int Fontout(const BuiltinCall &call) {
  TextStyle *s = CurrentStyle();
  if (!s) return PushedInt(0);
  PageRecord *page = PageFromHandle(s->page);
  if (!page || page->paletted) {
    ScriptError("fontout: 出力先ページが存在しません");
    return PushedInt(0);
  }
  const char *text = ArgText(call, 0);
  int32_t dy = 0;
  if (call.n >= 3) {
    const int32_t boxWidth = ArgInt(call, 1), boxHeight = ArgInt(call, 2);
    const int32_t align = call.n >= 4 ? ArgInt(call, 3) : 0;
    // Measuring also clamps the style's size, so it has to precede the use of s->size below.
    const int32_t textWidth = MeasureText(s, text, nullptr, 0, nullptr);
    // -2 aligns right, -1 left, and other values centre. With a box of 200 and text 80 wide, the
    // cursor moves by 120, 0 or 60. Text wider than the box gives a negative shift and starts left
    // of the cursor. The 64-bit subtraction cannot overflow.
    if (align == -2) s->cursorX = CursorAdd(s->cursorX, int64_t(boxWidth) - textWidth);
    else if (align != -1) s->cursorX = CursorAdd(s->cursorX, (int64_t(boxWidth) - textWidth) / 2);
    // Centres one line of text vertically: a box of 40 with size 20 gives 10.
    dy = CursorAdd(0, (int64_t(boxHeight) - s->size) / 2);
  }
  const int32_t y = s->cursorY;
  // The vertical shift applies to this drawing only. cursorY is restored afterwards while cursorX
  // moves on by the drawn width, so the next text continues on the same line.
  s->cursorY = CursorAdd(y, dy);
  const int32_t drawn = DrawTextRun(s, page, text, nullptr, nullptr, 0);
  s->cursorY = y;
  s->cursorX = CursorAdd(s->cursorX, drawn);
  return PushedInt(0);
}

static int SetFontCache(const BuiltinCall &call) {
  OpenGlyphCache(ArgText(call, 0), ArgInt(call, 1), ArgInt(call, 2));
  return PushedInt(0);
}

static const BuiltinEntry kFontBuiltins[] = {
    BUILTIN("set_anti_use", "i", SetAntiUse),
    BUILTIN("load_font", "s", LoadFont),
    BUILTIN("fontout_push", "", FontoutPush),
    BUILTIN("fontout_pop", "", FontoutPop),
    BUILTIN("fontout_locate", "iii", FontoutLocate),
    BUILTIN("fontout_color", "i[i]", FontoutColor),
    BUILTIN("fontout_font", "s[i[i[i[i]]]]", FontoutFont),
    BUILTIN("fontout", "s[ii[i]]", Fontout),
    BUILTIN("set_font_cache", "sii", SetFontCache),
};

void RegisterFontBuiltins() {
  // The count comes from the table itself, so a new row needs no other change.
  RegisterBuiltins(kFontBuiltins, static_cast<int>(sizeof kFontBuiltins / sizeof kFontBuiltins[0]));
}

void InstallFontHooks() {
  Hooks().text.freeFontStates = FreeThreadTextStyles;
  InstallFontHostDefaults();
}

#ifdef DORVAK_NATIVE
// InstallFontHooks calls this in every build; with an empty body the host entries stay unset and
// the fallbacks in font_host.cpp answer.
void InstallFontHostDefaults() {}
#endif
