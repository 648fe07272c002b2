// A stand-in for the interpreter's variable tables: variables declared by full name,
// found by hash and scope through the mahjong access table, with a log of lookups and
// of the error boxes the mahjong engine asked for.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

void FakeVarsInstall();  // empties the store and installs it as the mahjong access table
// Declares in the scope the name's first character gives ("@" global, else eternal).
void FakeDeclareInt(const std::string &name, int32_t value, int32_t type = 0);
// An array of dims[0] x dims[1] x dims[2] elements filled with first, first + 1, ...
void FakeDeclareArray(const std::string &name, int32_t d0, int32_t d1, int32_t d2, int32_t first,
                      int32_t type = 3, bool hasObject = true);
void FakeRemove(const std::string &name);
int32_t FakeInt(const std::string &name);
std::vector<int32_t> &FakeArray(const std::string &name);
std::vector<std::string> &FakeLookups();  // full names, in lookup order
std::vector<std::string> &FakeErrors();   // texts of the error boxes, Shift_JIS
