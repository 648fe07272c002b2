// Reading the development fast-read file.
#include "shell/startup_fastread.h"

#include <stdio.h>
#include <string.h>

#include "core/platform/file_io.h"
#include "core/util/sjis.h"

// Comments and blanks are stripped from each raw line in place, and the reader counts only lines
// with text left, so an index keeps its meaning however the file is spaced or annotated.
size_t CleanFastReadLine(char *line) {
  // ";" and "/" lie below every trail byte of Shift_JIS, so plain searches are safe.
  if (char *c = strchr(line, ';')) *c = 0;
  if (char *c = strstr(line, "//")) *c = 0;
  size_t end = strlen(line);
  while (end > 0 && static_cast<unsigned char>(line[end - 1]) <= 0x20) line[--end] = 0;
  size_t start = 0;
  while (start < end && static_cast<unsigned char>(line[start]) <= 0x20) ++start;
  // The + 1 carries the terminator along: with start 2 and end 5, four bytes move and 3 is
  // returned.
  memmove(line, line + start, end - start + 1);
  return end - start;
}

int ReadFastReadLine(int index, char *out, size_t size) {
  // Emptied first, so a missing file or line leaves no stale text.
  if (size) out[0] = 0;
  FILE *file = FileOpen("fastread.inf", "rt");
  if (!file) file = FileOpen("fastread.txt", "rt");
  if (!file) return -1;
  char line[FAST_READ_LINE_BYTES];
  int found = -1;
  for (int clean = 0; found < 0 && fgets(line, sizeof line, file);) {
    if (CleanFastReadLine(line) == 0) continue;
    if (clean++ == index) {
      SjisCopy(out, size, line);
      found = 0;
    }
  }
  fclose(file);
  return found;
}
