// The one seam through which every message box and modal dialog of both programs is
// shown. Programs show real boxes; test programs and the command-line tools install an
// answerer that logs each box and answers from a script. Box types and answers are the
// Win32 values (MB_*, ID*) under names of their own, so the seam, its answerers and the
// code that shows boxes build natively as well.
#pragma once
#include <stdint.h>

enum : unsigned {
  BOX_OK = 0x0, BOX_OKCANCEL = 0x1, BOX_YESNO = 0x4, BOX_RETRYCANCEL = 0x5, BOX_TYPEMASK = 0xF,
  BOX_ICONERROR = 0x10, BOX_ICONQUESTION = 0x20, BOX_ICONWARNING = 0x30, BOX_ICONMASK = 0xF0,
  BOX_DEFBUTTON2 = 0x100, BOX_DEFMASK = 0xF00, BOX_TOPMOST = 0x40000,
};
enum { BOX_IDOK = 1, BOX_IDCANCEL = 2, BOX_IDRETRY = 4, BOX_IDYES = 6, BOX_IDNO = 7 };

struct BoxRequest {
  const char *kind;     // "retry", "error", "warning", "info", "yesno", or "dialog"
  const char *text;     // Shift_JIS box text, or the dialog template name
  const char *caption;  // Shift_JIS caption ("" for none)
  unsigned type;        // BOX_* flags of a box; 0 for a dialog
  void *owner;          // the owner window, or null
};

typedef intptr_t (*BoxAnswerer)(const BoxRequest &request);

void SetBoxAnswerer(BoxAnswerer answerer);  // null restores real boxes
BoxAnswerer GetBoxAnswerer();
const char *BoxKindOf(unsigned type);

// A message box through the seam: the answerer's answer, else the platform's box.
int SeamMessageBox(void *owner, const char *text, const char *caption, unsigned type);
// The platform's own box: MessageBoxA on Windows; natively the text on standard error
// and the answer that ends a wait soonest (Cancel, No, OK), since nobody can click.
int SystemMessageBox(void *owner, const char *text, const char *caption, unsigned type);
