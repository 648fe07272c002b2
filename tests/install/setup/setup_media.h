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
void RemoveTree(const std::string &folder);  // the folder with all it holds
int CountFiles(const std::string &mask);      // files (not folders) matching the mask
// Clears what earlier runs of the suite left in the test bed for a game: its
// machine-wide key Software\DVTEST\<local>, its uninstall entry and its links in
// both the current user's and all users' start menu [\ group] and desktop.
void ForgetGame(const std::string &local, const std::string &title, const std::string &group = "");
// install.exe copied onto a disc, so that it runs from the disc's folder; its path.
std::string PutInstaller(const std::string &disc);
std::string ShellFolder(int csidl);  // the shell folder of this CSIDL
std::string LinkTarget(const std::string &link);  // "" when it cannot be loaded
std::string LinkDescription(const std::string &link);
