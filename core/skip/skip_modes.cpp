// The skip state, the mode setter and the skip decision with its side effects.
#include "core/skip/skip_modes.h"

#include "core/interp/interp_hooks.h"

static SkipState g_skip;
static const SkipSettings *g_settings;
static int32_t g_aggSkip = -1;  // cached composition step; -1 until first read

SkipState &Skip() { return g_skip; }

void SetSkipSettings(const SkipSettings *settings) {
  g_settings = settings;
  g_aggSkip = -1;
}

void ClearSkipFlags() {
  g_skip.forced = g_skip.skipRead = g_skip.lineRead = g_skip.autoPlay = 0;
  g_skip.sticky = g_skip.nextChoice = g_skip.prevChoice = 0;
}

void ResetSkipDisable() { g_skip.disableCount = 0; }

static void Modes(int32_t forced, int32_t skipRead, int32_t autoPlay) {
  g_skip.forced = forced;
  g_skip.skipRead = skipRead;
  g_skip.autoPlay = autoPlay;
}

void SetSkipMode(int mode) {
  g_skip.sticky = 0;
  int tuva = g_settings && g_settings->tuvaMenu && g_settings->tuvaMenu();
  if (mode == 5) mode = tuva ? 1 : 4;
  switch (mode) {
    case 0:
    case 7: Modes(0, 0, 0); break;
    case 1:
      if (g_skip.fastModeAR) Modes(0, 1, 0);
      else Modes(1, 0, 0);
      break;
    case 2: Modes(0, 1, 0); break;
    case 3: Modes(0, 0, 1); break;
    case 4: Modes(1, 0, 0); break;
    case 6:
      Modes(1, 0, 0);
      g_skip.sticky = 1;
      break;
    default: break;
  }
}

// What the skip state says now, in the order every skip decision takes its steps.
enum SkipVerdict {
  SKIP_DISABLED,   // the disable counter is above 0
  SKIP_FORCED,     // forced or sticky skip
  SKIP_READ_LINE,  // Caps-Lock skip or skip-read on a line read before
  SKIP_CANCELLED,  // the same, cancelled by a held cancel under the Caps-Lock latch
  SKIP_UNREAD,     // skip-read switched off by a line not read before
  SKIP_AUTO,       // auto play that ends waits (auto_mode_config)
  SKIP_AUTO_SLOW,  // auto play that lets waits run
  SKIP_NONE,
};

// A held cancel under the Caps-Lock latch ends skipping: the pending presses of cancel,
// decide and the skip key are used up, skip-read and Caps Lock go off.
static void CancelCapsSkip() {
  InputHooks &in = Hooks().input;
  in.keyPressedRecently(131);
  in.keyPressedRecently(130);
  in.keyPressedRecently(136);
  g_skip.skipRead = 0;
  in.setCapsLockState(0);
  Hooks().shell.pumpMessages();
}

static SkipVerdict Decide() {
  InputHooks &in = Hooks().input;
  if (g_skip.disableCount > 0) return SKIP_DISABLED;
  if (g_skip.forced || g_skip.sticky) return SKIP_FORCED;
  int capsSkip = in.isCapsSkip();
  if (capsSkip || g_skip.skipRead) {
    if (!g_skip.lineRead) {
      g_skip.skipRead = 0;  // new text ends skip-read; the Caps-Lock latch stays
      return SKIP_UNREAD;
    }
    if (capsSkip && in.keyHeld(131)) {
      CancelCapsSkip();
      return SKIP_CANCELLED;
    }
    return SKIP_READ_LINE;
  }
  if (in.isCapsAuto() || g_skip.autoPlay) return g_skip.autoModeConfig ? SKIP_AUTO : SKIP_AUTO_SLOW;
  return SKIP_NONE;
}

int ShouldSkip() {
  SkipVerdict v = Decide();
  return v == SKIP_FORCED || v == SKIP_READ_LINE || v == SKIP_AUTO;
}

int32_t AggSkipEvery() {
  if (g_aggSkip < 0) {
    int32_t setting = g_settings && g_settings->aggSkip ? g_settings->aggSkip() : 0;
    g_aggSkip = setting <= 0 ? 0 : setting <= 3 ? setting + 1 : 4;
  }
  return g_aggSkip;
}

int ComposeWhileSkipping(int32_t frameCounter) {
  if (g_skip.sticky) return 0;
  int32_t n = AggSkipEvery();
  if (n == 0 || g_skip.disableCount > 0) return 1;
  switch (Decide()) {
    case SKIP_FORCED:
    case SKIP_READ_LINE:
    case SKIP_AUTO: return frameCounter % n == 0;
    default: return 1;
  }
}

int IsStickySkip() { return g_skip.sticky; }
int IsNextChoiceEnabled() { return g_skip.nextChoice; }
int IsPrevChoiceEnabled() { return g_skip.prevChoice; }
int IsLineRead() { return g_skip.lineRead; }
void SetLineRead(int read) { g_skip.lineRead = read; }
void MarkLineRead() { g_skip.lineRead = 1; }
int IsCapsAutoOrAuto() { return Hooks().input.isCapsAuto() ? 1 : g_skip.autoPlay; }
int GetFastModeAR() { return g_skip.fastModeAR; }

void SetFastModeAR(int flag) {
  g_skip.fastModeAR = flag;
  if (g_settings && g_settings->storeFastModeAR) g_settings->storeFastModeAR(flag);
}

void InstallSkipInterpHooks() {
  SkipHooks &h = Hooks().skip;
  h.shouldSkip = ShouldSkip;
  h.skipActsAsDecide = ShouldSkip;  // the same steps and side effects
  h.skipEndsWait = ShouldSkip;
  h.setSkipMode = SetSkipMode;
  Hooks().frame.composeThisFrame = ComposeWhileSkipping;
}
