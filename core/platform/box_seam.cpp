// The box seam's answerer and the route of every box through it.
#include "core/platform/box_seam.h"

// Routes a box to the installed answerer, or to the platform's own box when there is none.
static BoxAnswerer g_boxAnswerer;

void SetBoxAnswerer(BoxAnswerer answerer) { g_boxAnswerer = answerer; }
BoxAnswerer GetBoxAnswerer() { return g_boxAnswerer; }

const char *BoxKindOf(unsigned type) {
  // Buttons are looked at before the icon: 0x34, yes/no with a warning icon, gives "yesno" and not
  // "warning".
  switch (type & BOX_TYPEMASK) {
    case BOX_RETRYCANCEL: return "retry";
    case BOX_YESNO: return "yesno";
    default: break;
  }
  switch (type & BOX_ICONMASK) {
    case BOX_ICONERROR: return "error";
    case BOX_ICONWARNING: return "warning";
    default: return "info";
  }
}

int SeamMessageBox(void *owner, const char *text, const char *caption, unsigned type) {
  if (g_boxAnswerer) {
    // The answerer gets "" for a null caption; the platform's box gets the null itself.
    BoxRequest r = {BoxKindOf(type), text, caption ? caption : "", type, owner};
    return static_cast<int>(g_boxAnswerer(r));
  }
  return SystemMessageBox(owner, text, caption, type);
}
