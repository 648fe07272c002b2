// The list of font files added by load_font.
#include "graphics/font_files.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "core/platform/file_io.h"
#include "core/platform/memalloc.h"
#include "core/util/sjis.h"
#include "graphics/glyph_device.h"

// Finds a readable file for a font name, hands its path to the glyph device and records it in
// g_added, a linked list that RemoveFont later empties. A path is listed only once the device has
// accepted it.
enum { FONT_PATH_BYTES = 260 };

struct AddedFont {
  char path[FONT_PATH_BYTES];
  AddedFont *next;
};

static AddedFont *g_added;

// Relative names inside the game folder only: no drive, no leading separator (which
// also covers UNC names), no ".." part.
static int NameIsUsable(const char *name) {
  if (!name[0] || name[0] == '\\' || name[0] == '/') return 0;
  if (((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')) && name[1] == ':') return 0;
  const char *part = name;
  // Steps by whole characters, because the second byte of a Shift-JIS character can equal a
  // backslash.
  for (const char *p = name;; p += SjisCharLen(p)) {
    if (*p == 0 || *p == '\\' || *p == '/') {
      // Only a part of exactly two dots is refused, so "..a" passes. Testing before the end check
      // catches a trailing "..".
      if (p - part == 2 && part[0] == '.' && part[1] == '.') return 0;
      if (*p == 0) return 1;
      part = p + 1;
    }
  }
}

static int Readable(const char *path) {
  FILE *f = FileOpen(path, "rb");
  if (!f) return 0;
  fclose(f);
  return 1;
}

int LoadFontFile(const char *name) {
  if (!name || !NameIsUsable(name)) return -1;
  char path[FONT_PATH_BYTES];
  SjisCopy(path, sizeof path, name);
  // A name too long for path was cut by the copy, so the cut version must not be opened.
  if (strlen(name) >= sizeof path || !Readable(path)) {
    if (snprintf(path, sizeof path, "font\\%s", name) >= static_cast<int>(sizeof path) || !Readable(path)) return -2;
  }
  const GlyphDevice *d = GetGlyphDevice();
  if (!d || !d->addFontFile(path)) return -3;
  AddedFont *f = static_cast<AddedFont *>(MemAlloc(sizeof(AddedFont)));
  // Without a list entry RemoveFont would never find the font, so the addition is undone at once.
  if (!f) {
    d->removeFontFile(path);
    return -3;
  }
  memcpy(f->path, path, sizeof f->path);
  f->next = g_added;
  g_added = f;
  return 0;
}

void RemoveFont() {
  const GlyphDevice *d = GetGlyphDevice();
  while (g_added) {
    AddedFont *f = g_added;
    g_added = f->next;
    if (d) d->removeFontFile(f->path);
    free(f);
  }
}

int AddedFontCount() {
  int n = 0;
  for (AddedFont *f = g_added; f; f = f->next) ++n;
  return n;
}
