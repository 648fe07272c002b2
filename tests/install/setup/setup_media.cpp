// Test media and read-back through the security API, the registry and shell links.
#include "setup_media.h"

#include <aclapi.h>
#include <objbase.h>
#include <shlobj.h>

#include "tests/support/test_files.h"

std::string WinCwd() {
  char path[MAX_PATH];
  GetCurrentDirectoryA(sizeof path, path);
  return path;
}

void PutFile(const std::string &path, const std::string &bytes) {
  size_t slash = path.find_last_of('\\');
  if (slash != std::string::npos) {
    std::string folder = path.substr(0, slash);
    for (size_t i = 3; i <= folder.size(); ++i)
      if (i == folder.size() || folder[i] == '\\') CreateDirectoryA(folder.substr(0, i).c_str(), nullptr);
  }
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD put = 0;
  WriteFile(h, bytes.data(), (DWORD)bytes.size(), &put, nullptr);
  // A fixed old time, so a copied time is told from the time of the copy.
  FILETIME t = {0x12345000u, 0x01C00000u};
  SetFileTime(h, &t, &t, &t);
  CloseHandle(h);
}

void MakeDisc(const std::string &folder, const std::string &settings) {
  PutFile(folder + "\\dorvak.env", settings);
}

std::string ReadFileBytes(const std::string &path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "<missing>";
  std::string bytes;
  char block[65536];
  DWORD got;
  while (ReadFile(h, block, sizeof block, &got, nullptr) && got) bytes.append(block, got);
  CloseHandle(h);
  return bytes;
}

static bool WriteTime(const std::string &path, FILETIME *t) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = GetFileTime(h, nullptr, nullptr, t);
  CloseHandle(h);
  return ok;
}

bool SameWriteTime(const std::string &a, const std::string &b) {
  FILETIME x, y;
  return WriteTime(a, &x) && WriteTime(b, &y) && CompareFileTime(&x, &y) == 0;
}

std::string MachineValue(const char *keyPath, const char *name) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return "";
  char data[1024];
  DWORD type = 0, size = sizeof data - 1;
  LONG r = RegQueryValueExA(key, name, nullptr, &type, (BYTE *)data, &size);
  RegCloseKey(key);
  if (r != ERROR_SUCCESS || type != REG_SZ) return "";
  data[size] = 0;
  return data;
}

bool EveryoneHasFullAccess(const std::string &folder) {
  PACL acl = nullptr;
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (GetNamedSecurityInfoA(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &acl,
                            nullptr, &sd) != ERROR_SUCCESS)
    return false;
  SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
  PSID everyone;
  AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone);
  bool found = false;
  for (DWORD i = 0; acl && i < acl->AceCount && !found; ++i) {
    ACCESS_ALLOWED_ACE *ace;
    if (!GetAce(acl, i, (void **)&ace) || ace->Header.AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
    const BYTE inherit = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
    // Every right to use, change and delete the files: Wine keeps the rights to change
    // the access list and the owner (WRITE_DAC, WRITE_OWNER) with the owner of the
    // host file, so it reads the granted entry back as this mask, Windows as FILE_ALL_ACCESS.
    const DWORD use = FILE_GENERIC_READ | FILE_GENERIC_WRITE | FILE_GENERIC_EXECUTE | DELETE | FILE_DELETE_CHILD;
    bool full = ace->Mask == GENERIC_ALL || (ace->Mask & use) == use;
    found = EqualSid(&ace->SidStart, everyone) && full && (ace->Header.AceFlags & inherit) == inherit;
  }
  FreeSid(everyone);
  LocalFree(sd);
  return found;
}

static IShellLinkA *LoadLink(const std::string &link) {
  IShellLinkA *shell = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, (void **)&shell)))
    return nullptr;
  IPersistFile *file = nullptr;
  WCHAR wide[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, wide, MAX_PATH);
  bool ok = SUCCEEDED(shell->QueryInterface(IID_IPersistFile, (void **)&file)) && SUCCEEDED(file->Load(wide, 0));
  if (file) file->Release();
  if (!ok) {
    shell->Release();
    return nullptr;
  }
  return shell;
}

std::string LinkTarget(const std::string &link) {
  IShellLinkA *shell = LoadLink(link);
  if (!shell) return "";
  char path[MAX_PATH] = "";
  shell->GetPath(path, sizeof path, nullptr, 0);
  shell->Release();
  return path;
}

std::string LinkDescription(const std::string &link) {
  IShellLinkA *shell = LoadLink(link);
  if (!shell) return "";
  char text[MAX_PATH] = "";
  shell->GetDescription(text, sizeof text);
  shell->Release();
  return text;
}

void RemoveTree(const std::string &folder) {
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName, path = folder + "\\" + name;
      if (name == "." || name == "..") continue;
      SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(path);
      else
        DeleteFileA(path.c_str());
    } while (FindNextFileA(h, &found));
    FindClose(h);
  }
  RemoveDirectoryA(folder.c_str());
}

int CountFiles(const std::string &mask) {
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA(mask.c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return 0;
  int n = 0;
  do n += !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  while (FindNextFileA(h, &found));
  FindClose(h);
  return n;
}

void ForgetGame(const std::string &local, const std::string &title, const std::string &group) {
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, ("Software\\DVTEST\\" + local).c_str());
  RegDeleteTreeA(HKEY_LOCAL_MACHINE,
                 ("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\DorvakApp" + title).c_str());
  for (int csidl : {CSIDL_COMMON_PROGRAMS, CSIDL_PROGRAMS}) {
    const std::string programs = ShellFolder(csidl) + (group.empty() ? "" : "\\" + group);
    RemoveTree(programs + "\\" + title);
    if (!group.empty()) RemoveDirectoryA(programs.c_str());
  }
  for (int csidl : {CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_DESKTOPDIRECTORY})
    DeleteFileA((ShellFolder(csidl) + "\\" + title + ".LNK").c_str());
}

std::string PutInstaller(const std::string &disc) {
  std::string host = INSTALL_EXE, win = "Z:";
  for (char c : host) win += c == '/' ? '\\' : c;
  CreateDirectoryA(disc.c_str(), nullptr);
  CopyFileA(win.c_str(), (disc + "\\install.exe").c_str(), FALSE);
  return disc + "\\install.exe";
}

std::string ShellFolder(int csidl) {
  char path[MAX_PATH] = "";
  SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE);
  return path;
}

// Wine's per-program settings in the test bed, HKCU\Software\Wine\AppDefaults\<exe>
// [\<sub>]: 1 when the value had to be changed (programs started later see it).
static int SetAppDefault(const char *exe, const char *sub, const char *name, const char *value) {
  std::string path = std::string("Software\\Wine\\AppDefaults\\") + exe + (*sub ? "\\" : "") + sub;
  HKEY key;
  char now[16] = "";
  DWORD size = sizeof now - 1;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
    LONG r = RegQueryValueExA(key, name, nullptr, nullptr, (BYTE *)now, &size);
    RegCloseKey(key);
    if (r == ERROR_SUCCESS && lstrcmpA(now, value) == 0) return 0;
  }
  if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return 0;
  RegSetValueExA(key, name, 0, REG_SZ, (const BYTE *)value, lstrlenA(value) + 1);
  RegCloseKey(key);
  return 1;
}

// Without a window manager Wine waits about 2 s for each closed managed window (every
// dialog and box of a run), so this program's and install.exe's windows are made
// unmanaged in the test bed; the driver reads that when it starts, so a first run sets
// it and runs this program again. install.exe also runs as Windows XP there, which
// takes its branches for systems before Vista; this program stays on Wine's default.
static int PrepareBed() {
  SetAppDefault("install.exe", "X11 Driver", "Managed", "N");
  SetAppDefault("install.exe", "", "Version", "winxp");
  if (!SetAppDefault("install_setup.exe", "X11 Driver", "Managed", "N")) return 0;
  STARTUPINFOA start = {sizeof start};
  PROCESS_INFORMATION child;
  if (!CreateProcessA(nullptr, GetCommandLineA(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &child)) return 0;
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(child.hProcess, &code);
  ExitProcess(code);
}
static int g_bed = PrepareBed();
