// Boxes on the native build: written to standard error and answered at once.
#include <stdio.h>

#include "core/platform/box_seam.h"

int SystemMessageBox(void *owner, const char *text, const char *caption, unsigned type) {
  fprintf(stderr, "BOX %s: %s\n", BoxKindOf(type), text);
  switch (type & BOX_TYPEMASK) {
    case BOX_RETRYCANCEL:
    case BOX_OKCANCEL: return BOX_IDCANCEL;
    case BOX_YESNO: return BOX_IDNO;
    default: return BOX_IDOK;
  }
}
