// The fake display layer of the display-mode tests.
#include "fake_display.h"

#include <stdio.h>
#include <string.h>

// One static record connects a test with the display-layer callbacks: the test sets modes and
// failure switches in it, the callbacks answer from it and note there what was asked.
FakeDisplay &Fake() {
  static FakeDisplay f;
  return f;
}

static int32_t EnumFake(int32_t index, DisplayModeInfo *out) {
  if (index < 0 || size_t(index) >= Fake().modes.size()) return 0;
  *out = Fake().modes[size_t(index)];
  return 1;
}

static int32_t ChangeFake(const DisplaySettings *s, uint32_t flags) {
  FakeDisplay &f = Fake();
  if (!s) {
    f.calls.push_back("reset");
    return f.refuseReset ? -1 : 0;
  }
  char text[96];
  // A value whose field flag is unset prints as 0, so 1024 x 768 at 32 bits without a frequency
  // ends in "@0".
  snprintf(text, sizeof text, "%s %dx%dx%d@%d%s", (flags & DISPLAY_CHANGE_TEST) ? "test" : "set", s->width, s->height,
           (s->fields & DISPLAY_FIELD_BITS) ? s->bitsPerPixel : 0,
           (s->fields & DISPLAY_FIELD_FREQUENCY) ? s->frequency : 0, (flags & DISPLAY_CHANGE_FULLSCREEN) ? " full" : "");
  // Logged before the verdict, so refused requests appear too.
  f.calls.push_back(text);
  if (f.refuseAll) return -1;
  // The frequency is not compared, and without the depth flag a listed size matches at any depth.
  for (const DisplayModeInfo &m : f.modes)
    if (m.width == s->width && m.height == s->height &&
        (!(s->fields & DISPLAY_FIELD_BITS) || m.bitsPerPixel == s->bitsPerPixel))
      return 0;
  return -1;
}

static int32_t GetDirFake(char *out, int32_t size) {
  FakeDisplay &f = Fake();
  ++f.dirReads;
  if (f.dirFails) return 0;
  snprintf(out, size_t(size), "C:\\game");
  return int32_t(strlen(out));
}

static void SetDirFake(const char *path) {
  ++Fake().dirWrites;
  Fake().lastDir = path;
}

void InstallFakeDisplay() {
  // This empties the mode list too, so modes must be set afterwards.
  Fake() = FakeDisplay();
  SetDisplayLayer(DisplayLayer{EnumFake, ChangeFake, GetDirFake, SetDirFake});
}
