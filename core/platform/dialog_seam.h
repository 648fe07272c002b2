// Modal dialogs through the box seam (Windows only): with an answerer installed the
// dialog is not created and the answerer's value is the dialog's result.
#pragma once
#include <windows.h>

#include "core/platform/box_seam.h"

INT_PTR SeamDialogBox(HINSTANCE instance, const char *templateName, HWND owner, DLGPROC proc, LPARAM param);
