// Fuzz harness: a typed install folder (the user's text from the folder dialog) through
// the installer's path routine, and the joins and cuts built on what it gives.
#include <stdint.h>
#include <string.h>

#include "install/install_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  char typed[2 * INSTALL_PATH_BYTES];
  size_t n = size < sizeof typed - 1 ? size : sizeof typed - 1;
  memcpy(typed, data, n);
  typed[n] = 0;
  char out[INSTALL_PATH_BYTES];
  for (int makeFolder = 0; makeFolder < 2; ++makeFolder) {
    if (NormaliseInstallPath(typed, 'C', makeFolder, "DORVAK_APP", out) != INSTALL_PATH_OK) continue;
    if (strlen(out) >= INSTALL_PATH_BYTES) __builtin_trap();
    char joined[INSTALL_PATH_BYTES], prefix[INSTALL_PATH_BYTES], parent[INSTALL_PATH_BYTES];
    JoinPath(joined, sizeof joined, out, "savedata\\fc_face_048x096.fcd");
    for (int k = 1; k < 8 && !GetPathPrefix(out, prefix, k); ++k) {
    }
    GetParentFolder(out, parent, sizeof parent);
    AddTrailingBackslash(out, sizeof out);
    StripTrailingBackslash(out);
    HasPathSeparator(out);
  }
  return 0;
}
