// Bare names, extensions and plane requests.
#include "graphics/pic_names.h"

#include <string.h>

#include "core/datafs/datafile.h"
#include "core/util/sjis.h"
#include "graphics/rct_decode.h"

// Cuts picture names into a bare name and an extension, both taken from the file-name part so that
// a dot in a folder name does not count; PlaneRequest puts a shortened stem and the extension
// together again.
const char *PictureExtension(const char *name) {
  const char *file = SjisFileNamePart(name);
  const char *dot = SjisFindLastChar(file, '.');
  return dot ? dot : file + strlen(file);
}

void PictureBareName(const char *name, char *out) {
  const char *file = SjisFileNamePart(name);
  size_t length = size_t(PictureExtension(name) - file);
  if (length >= PIC_NAME_SIZE) length = PIC_NAME_SIZE - 1;
  char bare[PIC_NAME_SIZE];
  memcpy(bare, file, length);
  bare[length] = 0;
  SjisCopy(out, PIC_NAME_SIZE, bare);  // never ends inside a double-byte character
}

int PlaneRequest(const char *name, char *base) {
  char bare[PIC_NAME_SIZE];
  PictureBareName(name, bare);
  char stem[PIC_NAME_SIZE];
  if (!MaskBaseName(bare, stem, sizeof stem) || DataFileExists(name)) return 0;
  size_t stemLength = strlen(stem);
  const char *ext = PictureExtension(name);
  // Stem, extension and closing zero must fit: 259 characters pass, 260 do not, and base is then
  // left unwritten.
  if (stemLength + strlen(ext) >= PIC_NAME_SIZE) return 0;
  memcpy(base, stem, stemLength);
  strcpy(base + stemLength, ext);
  return 1;
}
