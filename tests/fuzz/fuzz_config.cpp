// Fuzz harness: configuration text as the start-up reads it, then lookups of every key
// read (as text into small and large buffers and as a number) and of a few engine keys.
#include <stdint.h>

#include "core/config/config.h"
#include "core/config/config_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ParseConfigText(reinterpret_cast<const char *>(data), size);
  char small[8], large[2048];
  for (const ConfigEntry *e = FirstConfigEntry(); e; e = e->next) {
    GetConfigString(e->key, small, sizeof small, "");
    GetConfigString(e->key, large, sizeof large, "");
    GetConfigInt(e->key, -1);
  }
  int32_t w = GetConfigInt("CLIENT_WIDTH", 640), h = GetConfigInt("CLIENT_HEIGHT", 480);
  DefaultIsWideFor(w, h);
  AspectClassFor(w, h);
  ScaleModeFor(w, GetConfigInt("RegSyukusyou", 0), GetConfigInt("SEEN", 1024));
  GetConfigString("TITLEBAR", large, 1, "default");
  FreeConfig();
  return 0;
}
