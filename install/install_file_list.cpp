// The install file list in its fixed order: the maker's Internet shortcut and the
// notes, every archive family from its 12th variant down to the bare name, then the
// movie, font, misc and help masks ("|" and a mask, at most one sub-folder).
#include <stdio.h>

#include "install/install_sequence.h"

static const char *const kHeadFiles[] = {"homepage.url", "readme.txt", "update.txt"};
static const char *const kFamilies[] = {"update", "fastdata", "scenario", "data", "slowdata", "stream", "voice"};
static const char *const kMasks[] = {"|movie\\*.mpg", "|movie\\*.m1v", "|movie\\*.avi", "|movie\\*.wmv",
                                     "|font\\*.ttf",  "|font\\*.fon",  "|font\\*.otf",  "|misc\\*.*",
                                     "|help\\*.*",    "|*.hlp",        "|*.gid"};
enum { HEAD_COUNT = 3, FAMILY_COUNT = 7, PER_FAMILY = 13, MASK_COUNT = 11 };

int GetInstallListEntry(int index, char *out) {
  if (index < 0) return -1;
  if (index < HEAD_COUNT) return snprintf(out, 64, "%s", kHeadFiles[index]), 0;
  index -= HEAD_COUNT;
  if (index < FAMILY_COUNT * PER_FAMILY) {
    int number = 12 - index % PER_FAMILY;  // 12 down to 1, then the bare name
    const char *family = kFamilies[index / PER_FAMILY];
    if (number > 0)
      snprintf(out, 64, "%s%d.arc", family, number);
    else
      snprintf(out, 64, "%s.arc", family);
    return 0;
  }
  index -= FAMILY_COUNT * PER_FAMILY;
  if (index < MASK_COUNT) return snprintf(out, 64, "%s", kMasks[index]), 0;
  return -1;
}

