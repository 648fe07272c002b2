// Dialog driver for tests: finds dialogs by caption or owner, control texts, clicks,
// check boxes, progress bars and the shell's folder browser.
#include "tests/support/dialog_driver.h"

#include <string.h>

#include <commctrl.h>
#include <shlobj.h>

namespace {

// Works dialogs from outside through window messages. A Search carries the wanted caption, process
// and owner into MatchDialog, which EnumWindows calls for each top-level window, and brings the
// match back in found; Wait repeats that until something matches or time runs out. The handle so
// gained is what the other functions take to read controls, press buttons or steer the folder
// browser.
struct Search {
  const char *caption;  // null: any caption
  DWORD process;        // 0: any process
  HWND owner;           // null: any owner
  HWND found;
};

BOOL CALLBACK MatchDialog(HWND window, LPARAM arg) {
  Search *s = reinterpret_cast<Search *>(arg);
  char name[16], text[1024];
  // "#32770" is the system's window class for dialogs, message boxes included. TRUE here means "go
  // on to the next window"; only a full match returns FALSE and stops the enumeration.
  if (!IsWindowVisible(window) || !GetClassNameA(window, name, sizeof name) || lstrcmpA(name, "#32770") != 0)
    return TRUE;
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (s->process && process != s->process) return TRUE;
  if (s->owner && GetWindow(window, GW_OWNER) != s->owner) return TRUE;
  if (s->caption) {
    text[0] = 0;
    GetWindowTextA(window, text, sizeof text);
    if (lstrcmpA(text, s->caption) != 0) return TRUE;
  }
  s->found = window;
  return FALSE;
}

HWND Wait(Search s, int ms) {
  // The bound is inclusive, so ms = 0 still looks once and ms = 50 looks six times, at 0, 10 and
  // so on to 50.
  for (int waited = 0; waited <= ms; waited += 10) {
    s.found = nullptr;
    EnumWindows(MatchDialog, reinterpret_cast<LPARAM>(&s));
    if (s.found) return s.found;
    Sleep(10);
  }
  return nullptr;
}

}  // namespace

HWND WaitForDialog(const char *caption, int ms, unsigned long process) {
  return Wait(Search{caption, process, nullptr, nullptr}, ms);
}

HWND WaitForOwnedDialog(HWND owner, int ms) { return Wait(Search{nullptr, 0, owner, nullptr}, ms); }

bool WaitForClose(HWND window, int ms) {
  for (int waited = 0; waited <= ms; waited += 10) {
    if (!IsWindow(window) || !IsWindowVisible(window)) return true;
    Sleep(10);
  }
  return false;
}

std::string ControlText(HWND dialog, int id) {
  // Starts empty so that a missing control reads as ""; longer texts are cut to 1023 bytes.
  char text[1024] = "";
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

void FillEdit(HWND dialog, int id, const char *text) { SetDlgItemTextA(dialog, id, text); }

void PressButton(HWND dialog, int id) {
  // Posting returns at once; a sent message would hold the caller for as long as the handler keeps
  // a modal box open.
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
}

bool IsChecked(HWND dialog, int id) { return SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }

int ProgressRange(HWND dialog, int id) { return (int)SendDlgItemMessageA(dialog, id, PBM_GETRANGE, FALSE, 0); }
int ProgressPos(HWND dialog, int id) { return (int)SendDlgItemMessageA(dialog, id, PBM_GETPOS, 0, 0); }

// 0xFFFF is the 16-bit form of -1, the id a message box gives its text control.
std::string BoxText(HWND box) { return ControlText(box, 0xFFFF); }

std::string SelectedTreeText(HWND dialog) {
  HWND tree = FindWindowExA(dialog, nullptr, WC_TREEVIEWA, nullptr);
  HTREEITEM item = tree ? TreeView_GetSelection(tree) : nullptr;
  if (!item) return "";
  char text[MAX_PATH] = "";
  TVITEMA info = {};
  info.mask = TVIF_TEXT;
  info.hItem = item;
  info.pszText = text;
  info.cchTextMax = sizeof text;
  TreeView_GetItem(tree, &info);
  return text;
}

// The browser fills its tree while it opens, so the selection is asked for again until
// the tree shows the folder's own label.
bool SelectBrowseFolder(HWND browser, const char *path) {
  // The tree shows only the last part of a path: for "C:\work\data" the label awaited is "data",
  // so path must not end in a backslash.
  const char *name = strrchr(path, '\\');
  name = name ? name + 1 : path;
  for (int tries = 0; tries < 100; ++tries) {
    SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, (LPARAM)path);
    if (SelectedTreeText(browser) == name) return true;
    Sleep(20);
  }
  return false;
}
