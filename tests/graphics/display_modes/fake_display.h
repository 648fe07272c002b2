// A display layer with a mode list of the test's choosing that records every change
// asked of it and accepts the modes it lists (or nothing, when told to refuse).
#pragma once
#include <string>
#include <vector>

#include "graphics/display_layer.h"

struct FakeDisplay {
  std::vector<DisplayModeInfo> modes;
  std::vector<std::string> calls;  // "test 1024x768x32", "set ...", "reset"
  int refuseAll = 0;
  int refuseReset = 0;
  int dirReads = 0, dirWrites = 0, dirFails = 0;
  std::string lastDir;
};

FakeDisplay &Fake();
void InstallFakeDisplay();  // a fresh fake with no modes
