// The search that turns a bare data file name into a file: the data folder first for
// ordinary names and last for sounds, then every group in registration order (loose
// folders by a linear pass over their keys, archives by binary search). Open, resolve,
// size and loose-time queries are variants of one walk over the candidates.
#include <stdio.h>
#include <string.h>

#include "core/datafs/arc_names.h"
#include "core/util/crc.h"
#include "core/datafs/datafile.h"
#include "core/datafs/datafile_internal.h"
#include "core/platform/file_io.h"
#include "core/platform/msgbox.h"
#include "core/util/sjis.h"

// One place a name may be found: a plain file path, or a member of an archive.
struct Candidate {
  const char *path;  // the file, or the archive that holds the member
  int member;
  uint32_t offset, size;
};

// Returns 1 to end the walk (found), 0 to go on.
typedef int (*CandidateFn)(const Candidate &candidate, void *context);

enum {
  WALK_BACKSLASH_IN_GROUPS = 1,  // size queries look names with folders up in the groups too
  WALK_SKIP_STREAM_FOLDERS = 2,  // size queries pass over stream folder groups for non-sounds
  WALK_NO_ARCHIVES = 4,          // loose-time queries
  WALK_PLAIN_FALLBACK = 8,       // the setup program's plain file of the current folder
};

static int TryFile(const char *a, const char *b, CandidateFn fn, void *context) {
  char path[DATA_PATH_SIZE];
  if (!JoinPath(path, sizeof path, a, b)) return 0;
  Candidate c = {path, 0, 0, 0};
  return fn(c, context);
}

static int WalkGroups(const char *name, int sound, int flags, CandidateFn fn, void *context) {
  char keyText[ARC_KEY_TEXT];
  DataKeyText(name, keyText, sizeof keyText);
  uint32_t key32 = 0;
  uint64_t key64 = 0;
  int have32 = 0, have64 = 0;  // each key is computed once, when first needed
  for (ArchiveGroup *g = g_dataFs.head; g; g = g->next) {
    if (g->loose) {
      if ((flags & WALK_SKIP_STREAM_FOLDERS) && g->streamFlag && !sound) continue;
      if (!have64) key64 = Crc64String(keyText), have64 = 1;
      for (int32_t i = 0; i < g->looseCount; ++i) {
        const LooseEntry &e = g->loose[i];
        if (e.key != key64) continue;
        char path[DATA_PATH_SIZE];
        if (!JoinPath(path, sizeof path, e.directory, "\\", e.fileName)) continue;
        Candidate c = {path, 0, 0, 0};
        if (fn(c, context)) return 1;
      }
    } else if (flags & WALK_NO_ARCHIVES) {
      continue;
    } else if (g->entries32) {
      if (!have32) key32 = Crc32String(keyText), have32 = 1;
      int i = FindArcEntry32(g->entries32, g->header.count, key32);
      Candidate c = {g->path, 1, i >= 0 ? g->entries32[i].offset : 0, i >= 0 ? g->entries32[i].size : 0};
      if (i >= 0 && fn(c, context)) return 1;
    } else if (g->entries64) {
      if (!have64) key64 = Crc64String(keyText), have64 = 1;
      int i = FindArcEntry64(g->entries64, g->header.count, key64);
      Candidate c = {g->path, 1, i >= 0 ? g->entries64[i].offset : 0, i >= 0 ? g->entries64[i].size : 0};
      if (i >= 0 && fn(c, context)) return 1;
    }
  }
  return 0;
}

// Runs the search order for name; the caller holds the lock. A name with a folder part
// is found only as a file of the data folder, and only when it is no sound name
// (sounds look in the data folder last, after the groups that never hold such names);
// size queries take the file-name part into the groups and the data folder as well.
static int WalkDataFile(const char *name, int flags, CandidateFn fn, void *context) {
  int sound = IsSoundName(name);
  int folderPart = SjisFindChar(name, '\\') != nullptr;
  int inGroups = !folderPart || (flags & WALK_BACKSLASH_IN_GROUPS);
  const char *folder = g_dataFs.dataFolder;
  if (!sound && folder[0] && TryFile(folder, name, fn, context)) return 1;
  if (inGroups && WalkGroups(name, sound, flags, fn, context)) return 1;
  if (sound && inGroups && folder[0] && TryFile(folder, name, fn, context)) return 1;
  if ((flags & WALK_PLAIN_FALLBACK) && g_dataFs.looseFilesAllowed && TryFile("", name, fn, context)) return 1;
  return 0;
}

struct OpenRequest {
  const char *mode;
  FILE *file;
  int64_t base, size;  // the member's window, or the whole plain file (size -1)
  char path[DATA_PATH_SIZE];
};

static int OpenCandidate(const Candidate &c, void *context) {
  OpenRequest *r = static_cast<OpenRequest *>(context);
  FILE *f = FileOpen(c.path, r->mode);
  if (!f) return 0;
  if (c.member && FileSeek(f, c.offset) != 0) {
    fclose(f);
    return 0;
  }
  r->file = f;
  r->base = c.member ? c.offset : 0;
  r->size = c.member ? int64_t(c.size) : -1;
  SjisCopy(r->path, sizeof r->path, c.path);
  return 1;
}

static int OpenSearch(const char *name, const char *mode, OpenRequest *r) {
  r->mode = mode;
  r->file = nullptr;
  r->base = 0;
  r->size = 0;
  r->path[0] = 0;
  DataFsGuard guard;
  return WalkDataFile(name, WALK_PLAIN_FALLBACK, OpenCandidate, r);
}

FILE *OpenDataFile(const char *name, const char *mode) {
  OpenRequest r;
  OpenSearch(name, mode, &r);
  return r.file;
}

DataStream *OpenDataStream(const char *name) {
  OpenRequest r;
  if (!OpenSearch(name, "rb", &r)) return nullptr;
  return DataStreamFromFile(r.file, r.path, r.base, r.size);
}

// Retry box until the name opens; Cancel ends the program.
static void FfopenFailed(const char *name) {
  ErrorRetryBox("Ffopen : ファイル[%s]の読み込みで失敗しました", name);
}

DataStream *FfopenStream(const char *name) {
  for (;;) {
    DataStream *s = OpenDataStream(name);
    if (s) return s;
    FfopenFailed(name);
  }
}

FILE *Ffopen(const char *name, const char *mode) {
  for (;;) {
    FILE *f = OpenDataFile(name, mode);
    if (f) return f;
    FfopenFailed(name);
  }
}

char *ResolveDataFile(const char *name, char *out) {
  OpenRequest r;
  out[0] = 0;
  if (!OpenSearch(name, "rb", &r)) return nullptr;
  fclose(r.file);
  SjisCopy(out, DATA_PATH_SIZE, r.path);
  return out;
}

int DataFileExists(const char *name) {
  char path[DATA_PATH_SIZE];
  return ResolveDataFile(name, path) ? 1 : 0;
}

int HasDataFile(const char *name) { return DataFileExists(name); }

static int SizeCandidate(const Candidate &c, void *context) {
  int32_t *size = static_cast<int32_t *>(context);
  if (c.member) {  // from the index: the archive is not touched
    *size = static_cast<int32_t>(c.size);
    return 1;
  }
  FILE *f = FileOpen(c.path, "rb");
  if (!f) return 0;
  int64_t length = FileLength(f);
  fclose(f);
  if (length < 0) return 0;
  *size = length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
  return 1;
}

int32_t GetDataFileSize(const char *name) {
  int32_t size = 0;
  DataFsGuard guard;
  WalkDataFile(name, WALK_BACKSLASH_IN_GROUPS | WALK_SKIP_STREAM_FOLDERS | WALK_PLAIN_FALLBACK, SizeCandidate,
               &size);
  return size < 0 ? 0 : size;
}

static int TimeCandidate(const Candidate &c, void *context) {
  return FileWriteTime(c.path, static_cast<uint64_t *>(context)) == 0;
}

uint64_t GetLooseFileTime(const char *name) {
  uint64_t time = 0;
  DataFsGuard guard;
  WalkDataFile(name, WALK_NO_ARCHIVES, TimeCandidate, &time);
  return time;
}
