// Registry access: string values only, read with a default, written on a key created
// on demand, and the guarded deletion of the game's key.
#include "core/config/registry.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "core/platform/memalloc.h"
#include "core/platform/program_variant.h"
#include "core/util/sjis.h"

// The per-user root; the installer keeps its values machine-wide.
static HKEY UserRoot() { return IsInstallerProgram() ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

static void CopyDefault(char *buffer, int size, const char *defaultText) {
  if (!buffer || size <= 0) return;
  SjisCopy(buffer, static_cast<size_t>(size), defaultText ? defaultText : "");
}

// In Shift_JIS the second byte of a character can equal the backslash, as in 0x95 0x5C. The search
// therefore goes by characters, since a plain byte search would refuse such names.
static int ValidKeyName(const char *name) { return name && name[0] && !SjisFindChar(name, '\\'); }

// Every operation on the game's key passes its two names through here first. The out buffer must
// hold REG_PATH_BYTES; it is left empty on refusal, so a caller that overlooks the -1 has no
// half-built path. The longest accepted path is 511 bytes plus the ending zero.
int BuildGameKeyPath(const char *global, const char *local, char *out) {
  out[0] = 0;
  if (!ValidKeyName(global) || !ValidKeyName(local)) return -1;
  int n = snprintf(out, REG_PATH_BYTES, "Software\\%s\\%s", global, local);
  if (n < 0 || n >= REG_PATH_BYTES) {  // a cut path would name another key
    out[0] = 0;
    return -1;
  }
  return 0;
}

// Reads with the given access; machine-wide keys are read with read access only.
static int ReadValue(HKEY root, const char *path, const char *name, const char *defaultText, char *buffer, int size,
                     REGSAM access) {
  // The default goes in first, so each early return below leaves a usable text in the buffer. Only
  // a complete, successful read replaces it.
  CopyDefault(buffer, size, defaultText);
  HKEY key;
  if (RegOpenKeyExA(root, path, 0, access, &key) != ERROR_SUCCESS) return -1;
  // One byte more than the query may fill, so the zero added below fits even when the value takes
  // all 512 bytes.
  char data[REG_VALUE_MAX + 1];
  DWORD type = 0, length = REG_VALUE_MAX;
  LONG r = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE *>(data), &length);
  RegCloseKey(key);
  // A value of another type or longer than 512 bytes counts as absent, and the caller keeps the
  // default.
  if (r != ERROR_SUCCESS || type != REG_SZ || length > REG_VALUE_MAX) return -1;
  data[length] = 0;  // stored text need not carry its zero
  if (buffer && size > 0) SjisCopy(buffer, static_cast<size_t>(size), data);
  return 0;
}

int RegReadString(HKEY root, const char *path, const char *name, const char *defaultText, char *buffer, int size) {
  return ReadValue(root, path, name, defaultText, buffer, size, root == HKEY_LOCAL_MACHINE ? KEY_READ : KEY_ALL_ACCESS);
}

// Creates the key when it does not exist, otherwise opens it. A null text is stored as an empty
// string. The result tells only whether the value was set; a failed flush is not reported.
int RegWriteString(HKEY root, const char *path, const char *name, const char *text, int flush) {
  HKEY key;
  DWORD disposition;
  if (RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, &disposition) !=
      ERROR_SUCCESS)
    return -1;
  const char *t = text ? text : "";
  // The length of a REG_SZ value counts its ending zero, hence the + 1.
  LONG r = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(t), static_cast<DWORD>(strlen(t) + 1));
  if (r == ERROR_SUCCESS && flush) RegFlushKey(key);
  RegCloseKey(key);
  return r == ERROR_SUCCESS ? 0 : -1;
}

int RegReadUserString(const char *global, const char *local, const char *name, const char *defaultText, char *buffer,
                      int size) {
  char path[REG_PATH_BYTES];
  // ReadValue is not reached for a refused name, so the default has to be copied here.
  if (BuildGameKeyPath(global, local, path) != 0) {
    CopyDefault(buffer, size, defaultText);
    return -1;
  }
  return RegReadString(UserRoot(), path, name, defaultText, buffer, size);
}

static int WriteUser(const char *global, const char *local, const char *name, const char *text, int flush) {
  char path[REG_PATH_BYTES];
  if (BuildGameKeyPath(global, local, path) != 0) return -1;
  return RegWriteString(UserRoot(), path, name, text, flush);
}

int RegWriteUserString(const char *global, const char *local, const char *name, const char *text) {
  return WriteUser(global, local, name, text, 0);
}

int RegWriteUserStringFlush(const char *global, const char *local, const char *name, const char *text) {
  return WriteUser(global, local, name, text, 1);
}

int RegWriteUserInt(const char *global, const char *local, const char *name, int32_t value) {
  char text[16];
  snprintf(text, sizeof text, "%d", static_cast<int>(value));
  return WriteUser(global, local, name, text, 0);
}

// The default travels as decimal text through the string reader, so a failed read comes back
// through atoi as the same number. Stored text that does not start with a number gives 0, not the
// default.
int32_t RegReadUserInt(const char *global, const char *local, const char *name, int32_t defaultValue) {
  char def[16], text[REG_VALUE_MAX + 1];
  snprintf(def, sizeof def, "%d", static_cast<int>(defaultValue));
  RegReadUserString(global, local, name, def, text, sizeof text);
  return static_cast<int32_t>(atoi(text));
}

int RegReadMachineString(const char *global, const char *local, const char *name, const char *defaultText,
                         char *buffer, int size) {
  char path[REG_PATH_BYTES];
  if (BuildGameKeyPath(global, local, path) != 0) {
    CopyDefault(buffer, size, defaultText);
    return -1;
  }
  // Uses the machine root directly, whichever program is running, unlike the user functions, which
  // go through UserRoot.
  return ReadValue(HKEY_LOCAL_MACHINE, path, name, defaultText, buffer, size, KEY_READ);
}

// Works depth first, because RegDeleteKeyA refuses a key that still has subkeys. A key that cannot
// be opened, including one that does not exist, gives 0. The first failure stops the work, and
// subkeys already deleted stay deleted.
int RegDeleteKeyTree(HKEY parent, const char *name) {
  if (!name || !name[0]) return 0;
  HKEY key;
  if (RegOpenKeyExA(parent, name, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return 0;
  DWORD count = 0, longest = 0;
  int ok = RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &count, &longest, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr) == ERROR_SUCCESS;
  // The longest name is counted in UTF-16 units; in Shift_JIS a unit takes up to two bytes.
  const size_t slot = 2 * static_cast<size_t>(longest) + 1;
  char *names = nullptr;
  DWORD found = 0;
  if (ok && count > 0) {
    // All names first: deleting while enumerating would shift the indices.
    names = static_cast<char *>(MemAlloc(static_cast<size_t>(count) * slot));
    ok = names != nullptr;
    // Names lie in fixed slots: with a longest name of 10 units a slot is 21 bytes, and name 3
    // starts at byte 63. The count bounds the loop, so subkeys added meanwhile cannot overrun the
    // block; if some have vanished, found stays lower.
    for (; ok && found < count; ++found) {
      DWORD length = static_cast<DWORD>(slot);
      LONG r = RegEnumKeyExA(key, found, names + found * slot, &length, nullptr, nullptr, nullptr, nullptr);
      if (r == ERROR_NO_MORE_ITEMS) break;
      if (r != ERROR_SUCCESS) ok = 0;
    }
  }
  for (DWORD i = 0; ok && i < found; ++i) ok = RegDeleteKeyTree(key, names + i * slot);
  free(names);
  // The handle is closed before the key itself is deleted through its parent.
  RegCloseKey(key);
  return ok && RegDeleteKeyA(parent, name) == ERROR_SUCCESS ? 1 : 0;
}

// Deletes Software\global\local under root, then Software\global when it is empty.
static int DeleteGameKey(HKEY root, const char *global, const char *local) {
  char path[REG_PATH_BYTES];
  // Called for its check of both names; the path itself is not used. Passing it also means that
  // the shorter globalPath below cannot be cut.
  if (BuildGameKeyPath(global, local, path) != 0) return -1;
  char globalPath[REG_PATH_BYTES];
  snprintf(globalPath, sizeof globalPath, "Software\\%s", global);
  HKEY globalKey;
  if (RegOpenKeyExA(root, globalPath, 0, KEY_ALL_ACCESS, &globalKey) != ERROR_SUCCESS) return -1;
  // The result is ignored on purpose of the return rule: 0 means that the global key was opened,
  // even if local was absent.
  RegDeleteKeyTree(globalKey, local);
  // A failed query must count as "not empty", so both counts are 1 unless the query supplies real
  // ones. Another game's subkey or a single value is enough to keep the global key.
  DWORD subkeys = 1, values = 1;
  if (RegQueryInfoKeyA(globalKey, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                       nullptr, nullptr) != ERROR_SUCCESS)
    subkeys = values = 1;
  RegCloseKey(globalKey);
  if (subkeys == 0 && values == 0) {
    HKEY software;
    if (RegOpenKeyExA(root, "Software", 0, KEY_ALL_ACCESS, &software) == ERROR_SUCCESS) {
      RegDeleteKeyA(software, global);  // no subkeys: never a recursive deletion here
      RegCloseKey(software);
    }
  }
  return 0;
}

int RegDeleteUserKey(const char *global, const char *local) { return DeleteGameKey(UserRoot(), global, local); }

int RegDeleteMachineKey(const char *global, const char *local) {
  return DeleteGameKey(HKEY_LOCAL_MACHINE, global, local);
}
