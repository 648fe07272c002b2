// Real boxes and dialogs on Windows.
#include <windows.h>

#include "core/platform/box_seam.h"
#include "core/platform/dialog_seam.h"

// Shows real boxes and dialogs through Win32. The asserts tie the portable values to the Win32
// ones, which lets types and answers pass through without conversion. SystemMessageBox is what
// SeamMessageBox falls back on, whereas SeamDialogBox asks for the answerer itself.
static_assert(BOX_RETRYCANCEL == MB_RETRYCANCEL && BOX_YESNO == MB_YESNO && BOX_OKCANCEL == MB_OKCANCEL &&
                  BOX_TYPEMASK == MB_TYPEMASK && BOX_ICONERROR == MB_ICONERROR && BOX_ICONWARNING == MB_ICONWARNING &&
                  BOX_ICONQUESTION == MB_ICONQUESTION && BOX_ICONMASK == MB_ICONMASK &&
                  BOX_DEFBUTTON2 == MB_DEFBUTTON2 && BOX_DEFMASK == MB_DEFMASK && BOX_TOPMOST == MB_TOPMOST,
              "box types are the Win32 values");
static_assert(BOX_IDOK == IDOK && BOX_IDCANCEL == IDCANCEL && BOX_IDRETRY == IDRETRY && BOX_IDYES == IDYES &&
                  BOX_IDNO == IDNO,
              "box answers are the Win32 values");

int SystemMessageBox(void *owner, const char *text, const char *caption, unsigned type) {
  return MessageBoxA(static_cast<HWND>(owner), text, caption, type);
}

INT_PTR SeamDialogBox(HINSTANCE instance, const char *templateName, HWND owner, DLGPROC proc, LPARAM param) {
  BoxAnswerer answerer = GetBoxAnswerer();
  if (answerer) {
    // Lives only until this call returns, so an answerer that wants to keep the name must copy it.
    char name[32];
    // A template given by number is a small integer inside the pointer and cannot be read as text;
    // number 101 becomes "#101".
    if (IS_INTRESOURCE(templateName)) {
      wsprintfA(name, "#%u", static_cast<unsigned>(reinterpret_cast<UINT_PTR>(templateName)));
      templateName = name;
    }
    BoxRequest r = {"dialog", templateName, "", 0, owner};
    return answerer(r);
  }
  return DialogBoxParamA(instance, templateName, owner, proc, param);
}
