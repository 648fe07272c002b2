// Mounting, re-mounting and releasing archive and folder groups, and the data folder.
// A group keeps its place in the search order for the whole run; releasing it only
// empties its tables.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "core/datafs/arc_names.h"
#include "core/datafs/datafile.h"
#include "core/datafs/datafile_internal.h"
#include "core/platform/file_io.h"
#include "core/platform/memalloc.h"
#include "core/platform/msgbox.h"
#include "core/platform/process_exit.h"
#include "core/util/sjis.h"

// Keeps the list of mounted groups and fills or empties their tables. A mount finds the group by
// name in any case, tries an archive file and then a folder, and links a new record only when
// loading worked. A release leaves the record in the list, so a later mount refills it in place.
// The list and the data folder live in g_dataFs; the public functions that change them take the
// guard, and the static helpers count on the caller holding it.
static ArchiveGroup *FindGroup(const char *name) {
  for (ArchiveGroup *g = g_dataFs.head; g; g = g->next)
    if (SjisCompareNoCase(g->name, name) == 0) return g;
  return nullptr;
}

// Name, path, kind and header stay. The index pointers must become null, because the search picks
// its branch by which table is set and a second clear frees them again.
static void ClearTables(ArchiveGroup *g) {
  free(g->entries32);
  free(g->entries64);
  g->entries32 = nullptr;
  g->entries64 = nullptr;
  FreeLooseTable(g);
}

// A damaged archive cannot be served and the game cannot run without it.
[[noreturn]] static void DamagedArchive(FILE *f, const char *name, void *a, void *b) {
  // Either block may be null, as when the header already fails; free ignores that.
  free(a);
  free(b);
  fclose(f);
  ErrorBox("ファイル[%s]が破損しています。再インストールしてください", name);
  EndProcessNow(-1);
}

// On success path holds the name that opened, which becomes the group's path. The data folder goes
// first, then the current folder.
static FILE *OpenArchiveFile(const char *name, char *path) {
  if (g_dataFs.dataFolder[0] && JoinPath(path, DATA_PATH_SIZE, g_dataFs.dataFolder, name, ".arc")) {
    FILE *f = FileOpen(path, "rb");
    if (f) return f;
  }
  if (!JoinPath(path, DATA_PATH_SIZE, "", name, ".arc")) return nullptr;
  return FileOpen(path, "rb");
}

// Reads and checks header and index, then closes the file; returns the group kind.
static int ReadArchive(ArchiveGroup *g, FILE *f, const char *path, const char *name) {
  uint8_t head[ARC_HEADER_SIZE];
  ArcHeader header = {};
  int64_t fileSize = FileLength(f);
  int version = -1;
  // A short read leaves version at -1, so it ends in the same damage report as a wrong magic.
  if (fileSize >= 0 && fread(head, 1, sizeof head, f) == sizeof head) version = ParseArcHeader(head, sizeof head, &header);
  size_t bytes = 0;
  if (version < 0 || ArcIndexBytes(version, header.count, static_cast<uint64_t>(fileSize), &bytes) != 0)
    DamagedArchive(f, name, nullptr, nullptr);
  void *index = MemAlloc(bytes);
  size_t entrySize = version == 3 ? sizeof(ArcEntry64) : sizeof(ArcEntry32);
  void *entries = MemAlloc(size_t(header.count) * entrySize);  // count <= bytes / 8: bounded by the file
  if (!index || !entries || fread(index, 1, bytes, f) != bytes) DamagedArchive(f, name, index, entries);
  // Just one of the two pointers is set; the group then owns the block through it.
  ArcEntry32 *e32 = version == 3 ? nullptr : static_cast<ArcEntry32 *>(entries);
  ArcEntry64 *e64 = version == 3 ? static_cast<ArcEntry64 *>(entries) : nullptr;
  if (ParseArcIndex(version, header.count, index, bytes, static_cast<uint64_t>(fileSize), e32, e64) != 0)
    DamagedArchive(f, name, index, entries);
  free(index);
  fclose(f);
  // The group is written only after every check has passed. Header and entries belong together,
  // since searches take the entry count from the header.
  g->header = header;
  g->entries32 = e32;
  g->entries64 = e64;
  SjisCopy(g->path, sizeof g->path, path);
  SjisCopy(g->name, sizeof g->name, name);
  g->kind = version == 3 ? GROUP_ARCHIVE_V3 : GROUP_ARCHIVE;
  return g->kind;
}

// The size passed is one less than the buffer: a path of at most 258 bytes, the backslash and the
// closing zero make 260.
static int FindGroupFolder(const char *name, char *path) {
  if (g_dataFs.dataFolder[0] && JoinPath(path, DATA_PATH_SIZE - 1, g_dataFs.dataFolder, name) && IsFolder(path))
    return 1;
  return JoinPath(path, DATA_PATH_SIZE - 1, "", name) && IsFolder(path);
}

// Loads the group's archive or folder into the (empty) record.
static int LoadArchive(ArchiveGroup *g, const char *name) {
  char path[DATA_PATH_SIZE];
  FILE *f = OpenArchiveFile(name, path);
  if (f) return ReadArchive(g, f, path, name);
  // Reached when no archive file opened, so an archive wins over a folder of the same name. A
  // refilled record may still hold an archive's header, which a folder must not keep.
  memset(&g->header, 0, sizeof g->header);
  ClearTables(g);
  if (!FindGroupFolder(name, path)) return GROUP_MISSING;
  if (!EndsWithBackslash(path)) strcat(path, "\\");  // room was kept by FindGroupFolder
  SjisCopy(g->path, sizeof g->path, path);
  SjisCopy(g->name, sizeof g->name, name);
  g->kind = GROUP_FOLDER;
  // A folder with no accepted file counts as missing, so a first mount of it is not linked.
  return ScanLooseGroup(g) > 0 ? GROUP_FOLDER : GROUP_MISSING;
}

int OpenArchiveGroup(const char *name, int streamFlag) {
  DataFsGuard guard;
  ArchiveGroup *g = FindGroup(name);
  // Only a V1 or V2 archive that still has its index returns early. A released group, a folder or
  // a V3 archive is loaded again.
  if (g && g->kind == GROUP_ARCHIVE && g->entries32) return GROUP_ARCHIVE;
  if (g) {
    ClearTables(g);
    return LoadArchive(g, name);  // same record: same place in the search order
  }
  g = static_cast<ArchiveGroup *>(MemAlloc(sizeof *g));
  if (!g) return GROUP_MISSING;
  // The null table pointers let ClearTables run on this record even when nothing was loaded.
  memset(g, 0, sizeof *g);
  g->streamFlag = streamFlag;
  int kind = LoadArchive(g, name);
  if (kind == GROUP_MISSING) {
    ClearTables(g);
    free(g);
    return kind;
  }
  // Added at the tail, so groups mounted earlier are searched first.
  g->prev = g_dataFs.tail;
  if (g_dataFs.tail) g_dataFs.tail->next = g;
  else g_dataFs.head = g;
  g_dataFs.tail = g;
  return kind;
}

ArchiveGroup *ResetArchiveGroup(const char *name) {
  DataFsGuard guard;
  ArchiveGroup *g = FindGroup(name);
  if (g) ClearTables(g);
  return g;
}

void SetDataFolder(const char *path) {
  DataFsGuard guard;
  // Cleared first, so a null or empty path unsets the folder and lookups skip it.
  g_dataFs.dataFolder[0] = 0;
  if (!path || !path[0]) return;
  SjisCopy(g_dataFs.dataFolder, sizeof g_dataFs.dataFolder - 1, path);  // keeps room for the backslash
  if (!EndsWithBackslash(g_dataFs.dataFolder)) strcat(g_dataFs.dataFolder, "\\");
}

const char *GetDataFolder() { return g_dataFs.dataFolder; }

void SetLooseFilesAllowed(int allowed) {
  DataFsGuard guard;
  g_dataFs.looseFilesAllowed = allowed;
}

// The folder in path is dropped, not searched: "x\\voice2.arc" mounts voice2 from the data folder
// or else the current one.
int RegistArcFile(const char *path) {
  char name[GROUP_NAME_SIZE];
  GroupNameFromPath(path, name, sizeof name);
  return OpenArchiveGroup(name, 0);
}

int ReleaseArcFile(const char *path) {
  char name[GROUP_NAME_SIZE];
  GroupNameFromPath(path, name, sizeof name);
  return ResetArchiveGroup(name) ? 0 : -1;
}
