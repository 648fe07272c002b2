// The one seam through which every message box and modal dialog of both programs is
// shown. Programs show real boxes; test programs and the command-line tools install an
// answerer that logs each box and answers from a script.
#pragma once
#include <windows.h>

struct BoxRequest {
  const char *kind;     // "retry", "error", "warning", "info", "yesno", or "dialog"
  const char *text;     // Shift_JIS box text, or the dialog template name
  const char *caption;  // Shift_JIS caption ("" for none)
  UINT type;            // MB_* flags of a box; 0 for a dialog
  HWND owner;
};

typedef INT_PTR (*BoxAnswerer)(const BoxRequest &request);

void SetBoxAnswerer(BoxAnswerer answerer);  // null restores real boxes
BoxAnswerer GetBoxAnswerer();

// MessageBoxA through the seam.
int SeamMessageBox(HWND owner, const char *text, const char *caption, UINT type);
// DialogBoxParamA through the seam: with an answerer the dialog is not created and
// the answerer's value is the dialog's result.
INT_PTR SeamDialogBox(HINSTANCE instance, const char *templateName, HWND owner, DLGPROC proc, LPARAM param);
