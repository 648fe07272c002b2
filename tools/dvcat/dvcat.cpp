// dvcat: run in a game folder, mounts the named groups in order and writes the bytes
// of each named data file to standard output, found the way the engine finds it.
//   dvcat [-a ANSWERS] [-d FOLDER] [-g GROUP | -s STREAMGROUP]... [--] NAME...
// Each mount prints "MOUNT <group> <kind>" on standard error (0 folder, 1 V1/V2
// archive, 2 V3 archive, -1 none); a name not found prints "NOTFOUND <name>" and makes
// the exit code 1. Boxes print "BOX <kind>: <text>" and take the default button unless
// -a gives answers (retry, cancel, ok, ...); a damaged archive ends with code -1.
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "tests/support/box_script.h"
#include "core/datafs/datafile.h"
#include "shell/program_parts.h"

struct Mount {
  const char *name;
  int streamFlag;
};

static int Usage() {
  fprintf(stderr, "usage: dvcat [-a ANSWERS] [-d FOLDER] [-g GROUP | -s STREAMGROUP]... [--] NAME...\n");
  return 2;
}

// The whole stream; 0 when it ends early.
static int CopyOut(DataStream *f) {
  char buffer[65536];
  while (DataStreamTell(f) < DataStreamSize(f)) {
    size_t got = DataStreamRead(f, buffer, sizeof buffer);
    if (got == 0) return 0;
    fwrite(buffer, 1, got, stdout);
  }
  return 1;
}

int main(int argc, char **argv) {
  StartDataTool();
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);  // lines end in "\n" for the scripts that read them
  const char *answers = nullptr;
  const char *dataFolder = nullptr;
  std::vector<Mount> mounts;
  int i = 1;
  for (; i < argc && argv[i][0] == '-'; ++i) {
    if (strcmp(argv[i], "--") == 0) {
      ++i;
      break;
    }
    if (i + 1 >= argc || argv[i][2] != 0) return Usage();
    switch (argv[i][1]) {
      case 'a': answers = argv[++i]; break;
      case 'd': dataFolder = argv[++i]; break;
      case 'g': mounts.push_back(Mount{argv[++i], 0}); break;
      case 's': mounts.push_back(Mount{argv[++i], 1}); break;
      default: return Usage();
    }
  }
  BoxScriptInstall(answers);
  if (dataFolder) SetDataFolder(dataFolder);
  for (const Mount &m : mounts) {
    int kind = OpenArchiveGroup(m.name, m.streamFlag);
    fprintf(stderr, "MOUNT %s %d\n", SjisToUtf8(m.name).c_str(), kind);
  }
  int status = 0;
  for (; i < argc; ++i) {
    DataStream *f = OpenDataStream(argv[i]);
    if (!f) {
      fprintf(stderr, "NOTFOUND %s\n", SjisToUtf8(argv[i]).c_str());
      status = 1;
      continue;
    }
    if (!CopyOut(f)) status = 1;
    DataStreamClose(f);
  }
  fflush(stdout);
  fflush(stderr);
  return status;
}
