// Picture names: the bare name (no folder, no extension) that keys the picture cache,
// the extension, and the alpha-companion ("_") plane requests of the BMP and PNG readers.
#pragma once
#include <stddef.h>

enum { PIC_NAME_SIZE = 260 };

void PictureBareName(const char *name, char *out);  // out: PIC_NAME_SIZE bytes
const char *PictureExtension(const char *name);     // from the last dot of the file-name part, or ""
// A request for a picture's transparency plane: the bare name ends in "_" and the data
// file system does not hold the name itself. base (PIC_NAME_SIZE bytes) then names
// the picture whose plane is asked for: the bare name without the "_", same extension.
int PlaneRequest(const char *name, char *base);
