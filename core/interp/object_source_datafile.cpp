// Objects come from the data file system: the data folder and the mounted groups.
#include <stdio.h>
#include <stdint.h>

#include "core/datafs/datafile.h"
#include "core/interp/script_object.h"

static int Exists(const char *name) { return DataFileExists(name); }

static void MountScenarioGroups() {
  OpenArchiveGroup("scenario", 0);
  for (int k = 9; k >= 1; --k) {
    char group[32];
    snprintf(group, sizeof group, "scenario%d", k);
    OpenArchiveGroup(group, 0);
  }
}

static uint64_t LooseTime(const char *name) { return GetLooseFileTime(name); }

// The whole file or archive member that the lookup opened.
static uint8_t *ReadAll(const char *name, size_t *size) {
  DataStream *f = FfopenStream(name);
  uint8_t *data = nullptr;
  int r = DataStreamReadAll(f, INT32_MAX, &data, size);
  DataStreamClose(f);
  return r == 0 ? data : nullptr;
}

static const ObjectSource kDataFileSource = {Exists, MountScenarioGroups, LooseTime, ReadAll};

const ObjectSource *DefaultObjectSource() { return &kDataFileSource; }
