// The display layer as installed, and the one routine through which the display is
// changed and put back.
#include "graphics/display_layer.h"

#include <stdlib.h>

#include "core/platform/process_exit.h"

static int32_t NoModes(int32_t, DisplayModeInfo *) { return 0; }
static int32_t RefuseChange(const DisplaySettings *, uint32_t) { return -1; }

static DisplayLayer g_layer = {NoModes, RefuseChange, nullptr, nullptr};
static int32_t g_changed;

void SetDisplayLayer(const DisplayLayer &layer) {
  g_layer = layer;
  if (!g_layer.enumMode) g_layer.enumMode = NoModes;
  if (!g_layer.changeMode) g_layer.changeMode = RefuseChange;
}

const DisplayLayer &GetDisplayLayer() { return g_layer; }

static void RestoreAtProcessEnd() { RestoreDisplayMode(); }

int32_t ApplyDisplayMode(const DisplaySettings *settings, uint32_t flags) {
  int32_t r = g_layer.changeMode(settings, flags);
  if (r == DISPLAY_CHANGE_SUCCESSFUL && settings && !(flags & DISPLAY_CHANGE_TEST)) {
    // A change made without CDS_FULLSCREEN outlives the process unless it is undone.
    static int registered;
    if (!registered) {
      registered = 1;
      AddProcessEndHandler(RestoreAtProcessEnd);  // the quit message, Cancel in a fatal box
      atexit(RestoreAtProcessEnd);                // the ordinary return from the entry
    }
    g_changed = 1;
  }
  return r;
}

int32_t RestoreDisplayMode() {
  if (!g_changed) return DISPLAY_CHANGE_SUCCESSFUL;
  int32_t r = g_layer.changeMode(nullptr, 0);
  if (r == DISPLAY_CHANGE_SUCCESSFUL) g_changed = 0;
  return r;
}

int32_t ResetDisplayMode() {
  int32_t r = g_layer.changeMode(nullptr, 0);
  if (r == DISPLAY_CHANGE_SUCCESSFUL) g_changed = 0;
  return r;
}

int32_t IsDisplayModeChanged() { return g_changed; }
