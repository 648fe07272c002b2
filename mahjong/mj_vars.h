// The mahjong engine's window on the script variables: a variable is found by name
// hash and scope through an access table that the interpreter installs, and ints and
// int/float arrays are copied between it and the engine's mirror under fixed rules.
#pragma once
#include <stdint.h>

enum { MJ_SCOPE_ETERNAL = 0, MJ_SCOPE_GLOBAL = 1 };

// One script variable as the interpreter exposes it.
struct MahjongVarRef {
  int32_t type;       // 0 int, 1 float, 2 string, 3 int array, 4 float array, 5 string array
  int32_t *word;      // payload word of an int or float variable
  int32_t *elements;  // elements of an int or float array; null when it has no array object
  int32_t dims[3];    // the array's dimensions, aligned to the right (1, 1, n for n elements)
  int32_t stride;     // int32 words from one element to the next; 0 means 1 (packed)
};

struct MahjongVarAccess {
  // Finds the variable with this name hash in scope 0 (eternal) or 1 (global): 1 with
  // *out filled, or 0 when there is none.
  int (*find)(uint32_t hash, int32_t scope, MahjongVarRef *out);
  // Shows the error box with this already formatted text.
  void (*showError)(const char *text);
};

// Installs the access table (copied); null removes it, after which every lookup fails.
void MahjongSetVarAccess(const MahjongVarAccess *access);

// Copy one variable, named in full ("@M_my_score@GLOBAL", "#kuitan@CONFIG"), into or out
// of the mirror. The scope is global for names beginning with "@", eternal otherwise;
// arrays are always global. An int goes only to or from an int or float variable (its raw
// 32 bits), an array only to or from an int or float array with an object, at most count
// elements. Any other variable counts as missing: 0 is returned and nothing copied; the
// getters show the error box, the setters only when reportMissing is set (a variable
// that was loaded has already been reported once for this call).
int MahjongGetInt(const char *name, int32_t *destination);
int MahjongGetArray(const char *name, int32_t *destination, int count);
int MahjongSetInt(const char *name, int32_t source, int reportMissing);
int MahjongSetArray(const char *name, const int32_t *source, int count, int reportMissing);

// Installs the access table over the interpreter's eternal and global variables.
void InstallMahjongScriptVars();
