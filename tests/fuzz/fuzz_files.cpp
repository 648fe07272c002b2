// Named byte blocks as bounded windows of files in a private temporary folder.
#include "tests/fuzz/fuzz_files.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "sound/sound_files.h"

// Bytes around each block: a reader that leaves its window reads these.
static const uint8_t kFrame[7] = {'R', 'I', 'F', 'F', 0xFF, 'O', 'g'};

// One block on disk. size counts the block alone; the file is longer by a frame at each end.
struct WindowFile {
  std::string name;
  std::string path;
  size_t size;
};
static std::vector<WindowFile> g_files;
static std::string g_folder;

static void RemoveFolder() {
  // The files go first, because rmdir refuses a folder that still has entries.
  FuzzFilesClear();
  if (!g_folder.empty()) rmdir(g_folder.c_str());
}

static const std::string &Folder() {
  // The folder is made on first use and kept for later inputs, so the exit handler is registered
  // once.
  if (g_folder.empty()) {
    char pattern[] = "/dev/shm/dorvak-fuzz-XXXXXX";
    char fallback[] = "/tmp/dorvak-fuzz-XXXXXX";
    const char *made = mkdtemp(pattern);
    if (!made) made = mkdtemp(fallback);
    if (!made) abort();
    g_folder = made;
    atexit(RemoveFolder);
  }
  return g_folder;
}

void FuzzFilesClear() {
  for (const WindowFile &f : g_files) unlink(f.path.c_str());
  g_files.clear();
}

// Add a name only once between clears: the lookup stops at the first entry and uses its size.
void FuzzFileAdd(const char *name, const uint8_t *data, size_t size) {
  WindowFile f = {name, Folder() + "/" + name, size};
  FILE *out = fopen(f.path.c_str(), "wb");
  if (!out) abort();
  fwrite(kFrame, 1, sizeof kFrame, out);
  if (size) fwrite(data, 1, size, out);
  fwrite(kFrame, 1, sizeof kFrame, out);
  fclose(out);
  g_files.push_back(f);
}

// Names match without regard to case. A 5-byte block sits in a 19-byte file, and its stream starts
// at offset 7 with length 5.
DataStream *FuzzFileOpen(const char *name) {
  for (const WindowFile &f : g_files)
    if (!strcasecmp(f.name.c_str(), name)) return OpenDataStreamAt(f.path.c_str(), sizeof kFrame, int64_t(f.size));
  return nullptr;
}

static const SoundFileOps kWindowFiles = {FuzzFileOpen};

void FuzzUseSoundFiles() { SoundSetFileOps(&kWindowFiles); }
