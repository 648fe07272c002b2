// The development fast-read file ("fastread.inf", else "fastread.txt", in the current
// folder): clean line 0 names the fast-read folder, clean line 2 the editor command.
// Lines of up to 511 bytes are cut at the first ";" and the first "//" and trimmed of
// bytes up to 0x20 at both ends; lines that clean to nothing are not counted.
#pragma once
#include <stddef.h>

enum { FAST_READ_LINE_BYTES = 512, FAST_READ_FOLDER_LINE = 0, FAST_READ_EDITOR_LINE = 2 };

// Cleans line in place; returns its new length.
size_t CleanFastReadLine(char *line);
// The clean line of that index into out (size bytes, cut at a character boundary);
// 0, or -1 when there is no fast-read file or it has fewer clean lines.
int ReadFastReadLine(int index, char *out, size_t size);
