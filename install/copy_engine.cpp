// Block copies with progress, the progress dialogs, totals and the file-mask search.
#include "install/copy_engine.h"

#include <string.h>
#include <windows.h>
#include <commctrl.h>

#include "core/platform/message_pump.h"
#include "install/install_path.h"
#include "install/install_resource_ids.h"

// Copies files block by block while a modeless dialog stays responsive, and runs the wildcard
// search that feeds both the totals and the copies. A caller opens the total dialog, adds the
// expected files, then copies. CopyFileWithProgress pumps messages before each block, so a Cancel
// press sets g_cancel and the loop stops there. The dialog, the counters and the search live in
// static variables, so only one copy and one search can run at a time.
static HWND g_dialog;
static int g_cancel;
static uint64_t g_expected16;  // sizes in units of 16 bytes, as the bars count them
static uint64_t g_copied16;
static int64_t (*g_freeSpaceQuery)(const char *root);

static const uint64_t kTotalBarUnit = 524288;  // 8 MB in 16-byte units

static void CentreTopmost(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  int x = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
  int y = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
  SetWindowPos(window, HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE);
}

static INT_PTR CALLBACK CopyProgressDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    CentreTopmost(dialog);
    SetDlgItemTextA(dialog, IDC_FILE_TEXT, "");
    SendDlgItemMessageA(dialog, IDC_FILE_BAR, PBM_SETRANGE32, 0, 1);
    SendDlgItemMessageA(dialog, IDC_FILE_BAR, PBM_SETPOS, 0, 0);
    SendDlgItemMessageA(dialog, IDC_TOTAL_BAR, PBM_SETRANGE32, 0, 1);
    SendDlgItemMessageA(dialog, IDC_TOTAL_BAR, PBM_SETPOS, 0, 0);
    HWND animation = GetDlgItem(dialog, IDC_COPY_ANIMATION);
    if (animation) {
      SendMessageA(animation, ACM_OPENA, (WPARAM)GetModuleHandleA(nullptr), (LPARAM) "AVI_FILECOPY");
      SendMessageA(animation, ACM_PLAY, (WPARAM)-1, MAKELPARAM(0, 0xFFFF));
      ShowWindow(animation, SW_SHOW);
    }
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    g_cancel = 1;
    HWND animation = GetDlgItem(dialog, IDC_COPY_ANIMATION);
    if (animation) SendMessageA(animation, ACM_STOP, 0, 0);
    return TRUE;
  }
  return FALSE;
}

static int OpenDialog(const char *name) {
  CloseProgressDialog();
  g_dialog = CreateDialogParamA(GetModuleHandleA(nullptr), name, nullptr, CopyProgressDlgProc, 0);
  if (!g_dialog) return 0;
  ShowWindow(g_dialog, SW_SHOW);
  PumpMessages();
  return 1;
}

int OpenCopyProgress() { return OpenDialog("COPYING"); }

static void SetTotalRange() {
  if (!g_dialog) return;
  // The bar counts steps of 8 MB, which keeps its values small enough for the control's 32-bit
  // range: 100 MB is 6553600 units and gives a range of 12. Totals under one step still get a
  // range of 1.
  uint64_t range = g_expected16 / kTotalBarUnit;
  SendDlgItemMessageA(g_dialog, IDC_TOTAL_BAR, PBM_SETRANGE32, 0, (LPARAM)(range < 1 ? 1 : range));
}

void OpenTotalProgress(uint64_t bytes) {
  g_copied16 = 0;
  g_expected16 = bytes / 16;
  OpenDialog("COPYINGDELUX");
  // Must follow OpenDialog, because WM_INITDIALOG resets the range to 0..1.
  SetTotalRange();
  if (g_dialog) SendDlgItemMessageA(g_dialog, IDC_TOTAL_BAR, PBM_SETPOS, 0, 0);
}

void CloseProgressDialog() {
  if (g_dialog) DestroyWindow(g_dialog);
  g_dialog = nullptr;
  PumpMessages();
}

void *GetProgressDialog() { return g_dialog; }

static int64_t FileSize64(HANDLE file) {
  DWORD high = 0;
  DWORD low = GetFileSize(file, &high);
  // 0xFFFFFFFF is also a valid low half of a large size, so only the last error tells a failure
  // apart.
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return -1;
  return (int64_t)(((uint64_t)high << 32) | low);
}

void AddFileToTotal(const char *file) {
  if (g_dialog) SetDlgItemTextA(g_dialog, IDC_FILE_TEXT, "ファイルの検査中...");
  HANDLE h = CreateFileA(file, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  int64_t size = FileSize64(h);
  CloseHandle(h);
  if (size <= 0) return;
  // Rounded down per file: 40 bytes add 2 units, and a file under 16 bytes adds nothing. The copy
  // loop rounds the same way, and its full blocks are multiples of 16, so both counters agree at
  // the end.
  g_expected16 += (uint64_t)size / 16;
  SetTotalRange();
}

void AddMatchingFilesToTotal(const char *mask) {
  if (FindFilesFirst(mask) != 0) return;
  while (const char *found = FindFilesNext()) AddFileToTotal(found);
}

uint64_t GetTotalBytes() { return g_expected16 * 16; }
int32_t GetTotalMegabytes() { return (int32_t)(g_expected16 / 65536); }
int IsCopyCancelled() { return g_cancel; }

static int EndsWith(const char *text, const char *tail) {
  size_t n = strlen(text), m = strlen(tail);
  return n >= m && strcmp(text + n - m, tail) == 0;
}

int CopyFileWithProgress(const char *source, const char *target, int failIfExists) {
  if (EndsWith(source, "\\.") || EndsWith(source, "\\..")) return 1;
  // Cleared for each file, so IsCopyCancelled answers for the latest copy only.
  g_cancel = 0;
  // Static because 512 KB is too much for the stack; a second copy started while messages are
  // pumped would overwrite it.
  static char buffer[COPY_BLOCK_BYTES];
  int ownDialog = 0;
  // Only a dialog opened here is closed here; one opened for a whole list stays up between its
  // files.
  if (!g_dialog) ownDialog = OpenCopyProgress();
  int ok = 0;
  HANDLE in = CreateFileA(source, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  HANDLE out = INVALID_HANDLE_VALUE;
  if (in != INVALID_HANDLE_VALUE) {
    // CREATE_ALWAYS fails on an existing read-only or hidden target, so its attributes are reset
    // first.
    SetFileAttributesA(target, FILE_ATTRIBUTE_NORMAL);
    out = CreateFileA(target, GENERIC_WRITE, 0, nullptr, failIfExists ? CREATE_NEW : CREATE_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  int64_t size = in != INVALID_HANDLE_VALUE ? FileSize64(in) : -1;
  if (out != INVALID_HANDLE_VALUE && size >= 0) {
    if (g_dialog) {
      SendDlgItemMessageA(g_dialog, IDC_FILE_BAR, PBM_SETRANGE32, 0, (LPARAM)(size >> 19));
      SendDlgItemMessageA(g_dialog, IDC_FILE_BAR, PBM_SETPOS, 0, 0);
      SetDlgItemTextA(g_dialog, IDC_FILE_TEXT, source);
    }
    int64_t done = 0;
    ok = 1;
    while (done < size) {
      PumpMessages();
      DWORD want = (DWORD)(size - done < (int64_t)COPY_BLOCK_BYTES ? size - done : (int64_t)COPY_BLOCK_BYTES), got = 0, put = 0;
      // A read of 0 bytes before the expected size means the source became shorter; treating it as
      // a failure keeps the loop from running forever.
      if (g_cancel || !ReadFile(in, buffer, want, &got, nullptr) || got == 0 ||
          !WriteFile(out, buffer, got, &put, nullptr) || put != got) {
        ok = 0;
        break;
      }
      done += got;
      g_copied16 += got / 16;
      if (g_dialog) {
        SendDlgItemMessageA(g_dialog, IDC_FILE_BAR, PBM_SETPOS, (WPARAM)(done >> 19), 0);
        SendDlgItemMessageA(g_dialog, IDC_TOTAL_BAR, PBM_SETPOS, (WPARAM)(g_copied16 / kTotalBarUnit), 0);
      }
    }
    // The times are set after the last write, which would otherwise change them again. An empty
    // file skips the loop and gets its times here too.
    if (ok) {
      FILETIME created, accessed, written;
      ok = GetFileTime(in, &created, &accessed, &written) && SetFileTime(out, &created, &accessed, &written);
    }
  }
  if (in != INVALID_HANDLE_VALUE) CloseHandle(in);
  if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
  if (ok) SetFileAttributesA(target, FILE_ATTRIBUTE_ARCHIVE);
  if (ownDialog) CloseProgressDialog();
  return ok;
}

// The search state: one search at a time.
static HANDLE g_find = INVALID_HANDLE_VALUE;
static char g_maskFolder[INSTALL_PATH_BYTES];
static WIN32_FIND_DATAA g_findData;
static int g_findPending;
static char g_foundPath[INSTALL_PATH_BYTES];

static void CloseSearch() {
  if (g_find != INVALID_HANDLE_VALUE) FindClose(g_find);
  g_find = INVALID_HANDLE_VALUE;
  g_findPending = 0;
}

int FindFilesFirst(const char *mask) {
  CloseSearch();
  if (GetParentFolder(mask, g_maskFolder, sizeof g_maskFolder) != 0) g_maskFolder[0] = 0;
  g_find = FindFirstFileA(mask, &g_findData);
  if (g_find == INVALID_HANDLE_VALUE) return 1;
  // FindFirstFileA has already fetched the first entry; the flag makes FindFilesNext deliver it
  // before asking for another.
  g_findPending = 1;
  return 0;
}

static const char *MakeFoundPath() {
  if (JoinPath(g_foundPath, sizeof g_foundPath, g_maskFolder, g_findData.cFileName) != 0) return nullptr;
  return g_foundPath;
}

// Passes over folders and entries whose joined path cannot be built. The result points to a shared
// buffer that the next call overwrites, so a caller that needs it longer must copy it. The search
// closes itself at the end.
const char *FindFilesNext() {
  while (g_find != INVALID_HANDLE_VALUE) {
    if (!g_findPending && !FindNextFileA(g_find, &g_findData)) break;
    g_findPending = 0;
    if (g_findData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    if (const char *path = MakeFoundPath()) return path;
  }
  CloseSearch();
  return nullptr;
}

int CopyMatchingFiles(const char *mask, const char *folder, int failIfExists) {
  if (FindFilesFirst(mask) != 0) return 1;
  while (const char *found = FindFilesNext()) {
    char source[INSTALL_PATH_BYTES], target[INSTALL_PATH_BYTES];
    strcpy(source, found);
    // The found path keeps the mask's folder, so movie\op.mpg lands in the movie sub-folder of the
    // target, which must already exist.
    if (JoinPath(target, sizeof target, folder, source) != 0) {
      CloseSearch();
      return 0;
    }
    if (!CopyFileWithProgress(source, target, failIfExists)) {
      CloseSearch();
      return 0;
    }
  }
  return 1;
}

void SetFreeSpaceQuery(int64_t (*query)(const char *root)) { g_freeSpaceQuery = query; }

int64_t GetFreeMegabytes(const char *path) {
  // A drive letter is required: empty, relative and network paths give -1.
  if (!path[0] || path[1] != ':') return -1;
  char root[4] = {path[0], ':', '\\', 0};
  if (g_freeSpaceQuery) return g_freeSpaceQuery(root);
  DWORD sectorsPerCluster, bytesPerSector, freeClusters, totalClusters;
  if (!GetDiskFreeSpaceA(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters)) return -1;
  // The product is 64-bit from its first factor on: 2000000 clusters of 8 sectors of 512 bytes are
  // 8192000000 bytes, or 7812 MB.
  return (int64_t)((uint64_t)freeClusters * sectorsPerCluster * bytesPerSector / 1048576);
}
