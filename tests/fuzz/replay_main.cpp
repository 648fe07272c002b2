// Replays files through a fuzz harness without libFuzzer: the native test build runs
// every generated seed and every saved crash file this way, as one regression test per
// harness. Each input is handed over in a block of exactly its size, as libFuzzer does,
// so that a reader's overread of its input is seen by the address sanitizer.
#include <dirent.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) __attribute__((weak));

static int IsFolder(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The files of a folder in name order, or the path itself; a missing folder has none.
static void Collect(const std::string &path, std::vector<std::string> *out) {
  if (!IsFolder(path)) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) out->push_back(path);
    return;
  }
  std::vector<std::string> names;
  if (DIR *d = opendir(path.c_str())) {
    while (dirent *e = readdir(d))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  for (const std::string &n : names) Collect(path + "/" + n, out);
}

static int Replay(const std::string &path) {
  FILE *f = fopen(path.c_str(), "rb");
  if (!f) return 0;
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  fclose(f);
  uint8_t *exact = static_cast<uint8_t *>(malloc(bytes.size()));
  if (!bytes.empty()) memcpy(exact, bytes.data(), bytes.size());
  LLVMFuzzerTestOneInput(exact, bytes.size());
  free(exact);
  return 1;
}

int main(int argc, char **argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  std::vector<std::string> inputs;
  for (int k = 1; k < argc; ++k) Collect(argv[k], &inputs);
  if (inputs.empty()) {
    fprintf(stderr, "no inputs to replay (were the seeds made?)\n");
    return 1;
  }
  int replayed = 0;
  for (const std::string &path : inputs) {
    if (getenv("FUZZ_REPLAY_VERBOSE")) fprintf(stderr, "%s\n", path.c_str());
    replayed += Replay(path);
  }
  printf("replayed %d inputs\n", replayed);
  return replayed == int(inputs.size()) ? 0 : 1;
}
