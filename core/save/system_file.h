// The system file "savedata\dorvak_system.dss": the eternal variables and the seen
// table of objects, read at the first script-state reset and written at shutdown and
// after every save.
//
// Layout, little-endian: 16 bytes magic "DorvakSysV1.100" with its zero; i32 count n
// of eternal variables; i32 blob size b; 10000 u32 seen-table entries; n 16-byte Item
// records; b bytes of value blob (core/save/save_values.h). The file is exactly that
// long.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "core/interp/script_vars.h"

enum {
  SEEN_ENTRIES = 10000,
  SYSTEM_HEADER_BYTES = 16 + 4 + 4 + SEEN_ENTRIES * 4,  // 40,024
};

struct SystemHeader {
  char magic[16];
  int32_t count;
  int32_t blobSize;
  uint32_t seen[SEEN_ENTRIES];  // live for the whole run; 0 marks a free entry
};

enum SystemImageResult { SYSTEM_LOADED = 0, SYSTEM_ABSENT = 1, SYSTEM_DAMAGED = 2 };

// Loads a system file's bytes: on SYSTEM_LOADED the header is the file's and eternal
// holds its variables (a new table of n + 1024 entries, scope 0). Otherwise eternal is
// a new empty table of 1024 entries; the seen table is the file's when the header and
// magic were whole (SYSTEM_DAMAGED with the magic right), else all zero. eternal is
// created here and must not hold a table.
int LoadSystemImage(const uint8_t *data, size_t size, SystemHeader *header, VarTable *eternal);

// The live header and its seen table.
SystemHeader &SystemFileHeader();
// Reads the file into the header and the eternal table, once per process; a damaged
// file leaves the text "エターナルフラグの読み込みに失敗しました" on the debugger output.
void ReadSystemFile();
int SystemFileWasRead();
// Writes the file (temporary file, then replaced); does nothing while LOADSAVEDISABLE
// is set or while there is neither an eternal variable nor a seen entry. 0.
int WriteSystemFile();
// Forgets that the file was read and clears the header (tests; a new process).
void ForgetSystemFile();

// The seen-table key of an object or picture name: cut at the first ".", lower-cased,
// CRC-32; at most 259 bytes of the name count.
uint32_t SeenKey(const char *name);
int SeenTableAdd(const char *name);   // 0, or -1 when every entry holds another key
int SeenTableHas(const char *name);   // 1 or 0

void RegisterSystemFileBuiltins();  // set_view, is_view
