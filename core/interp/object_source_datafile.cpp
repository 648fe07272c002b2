// Objects come from the data file system: the data folder and the mounted groups.
#include <stdio.h>
#include <stdlib.h>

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

// An archive member's stream reads on into the next member, so exactly the size of the
// member (or file) that the stream was opened on is read.
static uint8_t *ReadAll(const char *name, size_t *size) {
  int32_t length = 0;
  FILE *f = FfopenSized(name, "rb", &length);
  if (!f) return nullptr;
  if (length < 0) {
    fclose(f);
    return nullptr;
  }
  uint8_t *data = static_cast<uint8_t *>(malloc(size_t(length) + 1));
  int ok = data && fread(data, 1, size_t(length), f) == size_t(length);
  fclose(f);
  if (!ok) {
    free(data);
    return nullptr;
  }
  *size = size_t(length);
  return data;
}

static const ObjectSource kDataFileSource = {Exists, MountScenarioGroups, LooseTime, ReadAll};

const ObjectSource *DefaultObjectSource() { return &kDataFileSource; }
