// The scan of a loose folder group: every accepted file of the folder tree becomes one
// keyed entry, in the order met. Hidden and system entries, reparse points and the
// skipped folder and file kinds are left out; the depth is bounded so a folder loop
// cannot recurse for ever.
#include <stdlib.h>
#include <string.h>

#include "core/datafs/arc_names.h"
#include "core/util/crc.h"
#include "core/datafs/datafile_internal.h"
#include "core/platform/file_io.h"
#include "core/platform/message_pump.h"
#include "core/platform/memalloc.h"
#include "core/platform/msgbox.h"
#include "core/platform/program_variant.h"
#include "core/util/sjis.h"

enum { LOOSE_TABLE_STEP = 1000, LOOSE_TABLE_SLACK = 16, LOOSE_MAX_DEPTH = 32 };

void FreeLooseTable(ArchiveGroup *g) {
  for (int32_t i = 0; i < g->looseCount; ++i) free(g->loose[i].fileName);
  for (int32_t i = 0; i < g->looseDirCount; ++i) free(g->looseDirs[i]);
  free(g->loose);
  free(g->looseDirs);
  g->loose = nullptr;
  g->looseDirs = nullptr;
  g->looseCount = g->looseCapacity = 0;
  g->looseDirCount = g->looseDirCapacity = 0;
}

static char *CopyText(const char *text) {
  size_t n = strlen(text) + 1;
  char *p = static_cast<char *>(MemAlloc(n));
  if (p) memcpy(p, text, n);
  return p;
}

// The folder's path string, made once per folder with its first accepted file.
static const char *SharedFolder(ArchiveGroup *g, const char *folder) {
  if (g->looseDirCount == g->looseDirCapacity) {
    int32_t capacity = g->looseDirCapacity + 64;
    void *p = MemRealloc(g->looseDirs, size_t(capacity) * sizeof(char *));
    if (!p) return nullptr;
    g->looseDirs = static_cast<char **>(p);
    g->looseDirCapacity = capacity;
  }
  char *copy = CopyText(folder);
  if (copy) g->looseDirs[g->looseDirCount++] = copy;
  return copy;
}

static int GrowTable(ArchiveGroup *g) {
  if (g->loose && g->looseCount < g->looseCapacity - LOOSE_TABLE_SLACK) return 1;
  int32_t capacity = g->looseCapacity + LOOSE_TABLE_STEP;
  void *p = MemRealloc(g->loose, size_t(capacity) * sizeof(LooseEntry));
  if (!p) return 0;
  g->loose = static_cast<LooseEntry *>(p);
  g->looseCapacity = capacity;
  return 1;
}

static void AddLooseFile(ArchiveGroup *g, const char *folder, size_t rootLength, const char **shared,
                         const char *name) {
  char path[DATA_PATH_SIZE];
  if (!JoinPath(path, sizeof path, folder, "\\", name)) return;  // could never be opened
  int installer = IsInstallerProgram();
  char keyText[ARC_KEY_TEXT];
  LooseKeyText(folder + rootLength, name, !installer, keyText, sizeof keyText);
  uint64_t key = Crc64String(keyText);
  if (!NameHasExtension(name, ".txt")) {
    for (int32_t i = 0; i < g->looseCount; ++i)
      if (g->loose[i].key == key)
        ErrorRetryBox("ファイル[ %s ]が[ %s ]と[ %s ]に存在します", name, g->loose[i].directory, folder);
  }
  if (!*shared) *shared = SharedFolder(g, folder);
  char *copy = *shared && GrowTable(g) ? CopyText(name) : nullptr;
  if (!copy) return;
  LooseEntry &e = g->loose[g->looseCount++];
  e.key = key;
  e.fileName = copy;
  e.directory = *shared;
  PumpMessages();  // long scans keep the window and the wait dialog alive
}

struct FolderScan {
  ArchiveGroup *group;
  const char *folder;  // full path, no trailing backslash
  size_t rootLength;   // of the group folder's path
  int depth;
  int extraKinds;
  const char *shared;  // the folder's path string once its first file is added
};

static void ScanFolder(ArchiveGroup *g, const char *folder, size_t rootLength, int depth);

static int ScanEntry(const FolderEntry &e, void *context) {
  FolderScan *scan = static_cast<FolderScan *>(context);
  if (e.hidden) return 0;
  if (e.folder) {
    char sub[DATA_PATH_SIZE];
    if (e.link || LooseSkipFolder(e.name)) return 0;
    if (JoinPath(sub, sizeof sub, scan->folder, "\\", e.name)) ScanFolder(scan->group, sub, scan->rootLength, scan->depth + 1);
    return 0;
  }
  if (!LooseSkipFile(e.name, scan->extraKinds))
    AddLooseFile(scan->group, scan->folder, scan->rootLength, &scan->shared, e.name);
  return 0;
}

static void ScanFolder(ArchiveGroup *g, const char *folder, size_t rootLength, int depth) {
  if (depth > LOOSE_MAX_DEPTH) return;
  FolderScan scan = {g, folder, rootLength, depth, IsInstallerProgram(), nullptr};
  ListFolder(folder, ScanEntry, &scan);
}

int ScanLooseGroup(ArchiveGroup *g) {
  char full[DATA_PATH_SIZE];
  if (FullPathOf(g->path, full, sizeof full) != 0) return 0;
  if (EndsWithBackslash(full)) full[strlen(full) - 1] = 0;
  ScanFolder(g, full, strlen(full), 0);
  return g->looseCount;
}
