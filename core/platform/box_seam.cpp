// Box and dialog seam: real Win32 calls unless an answerer is installed.
#include "core/platform/box_seam.h"

static BoxAnswerer g_boxAnswerer;

void SetBoxAnswerer(BoxAnswerer answerer) { g_boxAnswerer = answerer; }
BoxAnswerer GetBoxAnswerer() { return g_boxAnswerer; }

static const char *BoxKindOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_RETRYCANCEL: return "retry";
    case MB_YESNO: return "yesno";
    default: break;
  }
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR: return "error";
    case MB_ICONWARNING: return "warning";
    default: return "info";
  }
}

int SeamMessageBox(HWND owner, const char *text, const char *caption, UINT type) {
  if (g_boxAnswerer) {
    BoxRequest r = {BoxKindOf(type), text, caption ? caption : "", type, owner};
    return static_cast<int>(g_boxAnswerer(r));
  }
  return MessageBoxA(owner, text, caption, type);
}

INT_PTR SeamDialogBox(HINSTANCE instance, const char *templateName, HWND owner, DLGPROC proc, LPARAM param) {
  if (g_boxAnswerer) {
    char name[32];
    if (IS_INTRESOURCE(templateName)) {
      wsprintfA(name, "#%u", static_cast<unsigned>(reinterpret_cast<UINT_PTR>(templateName)));
      templateName = name;
    }
    BoxRequest r = {"dialog", templateName, "", 0, owner};
    return g_boxAnswerer(r);
  }
  return DialogBoxParamA(instance, templateName, owner, proc, param);
}
