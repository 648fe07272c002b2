// Dialog driver for tests: FindWindow by caption, control texts, clicks, progress bars.
#include "tests/support/dialog_driver.h"

#include <commctrl.h>

HWND WaitForDialog(const char *caption, int ms) {
  for (int waited = 0; waited <= ms; waited += 10) {
    HWND dialog = FindWindowA("#32770", caption);
    if (dialog && IsWindowVisible(dialog)) return dialog;
    Sleep(10);
  }
  return nullptr;
}

std::string ControlText(HWND dialog, int id) {
  char text[1024] = "";
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

void FillEdit(HWND dialog, int id, const char *text) { SetDlgItemTextA(dialog, id, text); }

void PressButton(HWND dialog, int id) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
}

int ProgressRange(HWND dialog, int id) { return (int)SendDlgItemMessageA(dialog, id, PBM_GETRANGE, FALSE, 0); }
int ProgressPos(HWND dialog, int id) { return (int)SendDlgItemMessageA(dialog, id, PBM_GETPOS, 0, 0); }

std::string BoxText(HWND box) { return ControlText(box, 0xFFFF); }
