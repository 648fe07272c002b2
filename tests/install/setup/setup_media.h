// Media and readers for the installer's tests: folder trees standing in for discs,
// machine-wide values, access lists and shell links read back through the system.
#pragma once
#include <windows.h>

#include <string>

std::string WinCwd();  // the current folder, Windows form
// A disc: "dorvak.env" with the given settings lines, plus files (path, bytes) pairs.
void MakeDisc(const std::string &folder, const std::string &settings);
void PutFile(const std::string &path, const std::string &bytes);
std::string ReadFileBytes(const std::string &path);
bool SameWriteTime(const std::string &a, const std::string &b);
std::string MachineValue(const char *keyPath, const char *name);  // "" when missing
// 1 when the folder's access list grants Everyone full use, inherited by both
// sub-folders and files.
bool EveryoneHasFullAccess(const std::string &folder);
std::string LinkTarget(const std::string &link);  // "" when it cannot be loaded
std::string LinkDescription(const std::string &link);
