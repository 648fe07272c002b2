// Copying ints and arrays between script variables and the mahjong mirror, with the
// type checks that keep an int from ever landing on a string or array pointer.
#include "mahjong/mj_vars.h"

#include <stdio.h>

#include "core/util/crc.h"

static MahjongVarAccess g_access;

void MahjongSetVarAccess(const MahjongVarAccess *access) {
  if (access) {
    g_access = *access;
  } else {
    g_access = MahjongVarAccess();
  }
}

static void ReportMissing(const char *name) {
  char text[256];
  snprintf(text, sizeof text, "item[%s]が発見できませんでした", name);
  if (g_access.showError) g_access.showError(text);
}

// Looks the variable up; on failure reports it (when asked) and returns 0.
static int Lookup(const char *name, int32_t scope, int wantArray, int report, MahjongVarRef *ref) {
  *ref = MahjongVarRef();
  int found = g_access.find && g_access.find(Crc32String(name), scope, ref);
  if (found) {
    if (wantArray) {
      found = (ref->type == 3 || ref->type == 4) && ref->elements != nullptr;
    } else {
      found = (ref->type == 0 || ref->type == 1) && ref->word != nullptr;
    }
  }
  if (!found && report) ReportMissing(name);
  return found;
}

static int32_t ScopeOf(const char *name) { return name[0] == '@' ? MJ_SCOPE_GLOBAL : MJ_SCOPE_ETERNAL; }

// Elements to copy: the product of the two inner dimensions (the outermost of a
// three-dimensional array is not counted), never more than the engine array holds.
static int ElementsToCopy(const MahjongVarRef &ref, int count) {
  int64_t n = int64_t(ref.dims[1]) * int64_t(ref.dims[2]);
  if (ref.dims[1] < 0 || ref.dims[2] < 0) n = 0;
  return n < count ? static_cast<int>(n) : count;
}

int MahjongGetInt(const char *name, int32_t *destination) {
  MahjongVarRef ref;
  if (!Lookup(name, ScopeOf(name), 0, 1, &ref)) return 0;
  *destination = *ref.word;
  return 1;
}

int MahjongSetInt(const char *name, int32_t source, int reportMissing) {
  MahjongVarRef ref;
  if (!Lookup(name, ScopeOf(name), 0, reportMissing, &ref)) return 0;
  *ref.word = source;
  return 1;
}

int MahjongGetArray(const char *name, int32_t *destination, int count) {
  MahjongVarRef ref;
  if (!Lookup(name, MJ_SCOPE_GLOBAL, 1, 1, &ref)) return 0;
  int n = ElementsToCopy(ref, count);
  int step = ref.stride > 0 ? ref.stride : 1;
  for (int i = 0; i < n; ++i) destination[i] = ref.elements[i * step];
  return 1;
}

int MahjongSetArray(const char *name, const int32_t *source, int count, int reportMissing) {
  MahjongVarRef ref;
  if (!Lookup(name, MJ_SCOPE_GLOBAL, 1, reportMissing, &ref)) return 0;
  int n = ElementsToCopy(ref, count);
  int step = ref.stride > 0 ? ref.stride : 1;
  for (int i = 0; i < n; ++i) ref.elements[i * step] = source[i];
  return 1;
}
