// Small file helpers for tests: whole-file read and write, folders, fixture paths.
#pragma once
#include <string>
#include <vector>

std::string ReadWholeFile(const std::string &path);
bool WriteWholeFile(const std::string &path, const std::string &bytes);
bool MakeFolder(const std::string &path);  // with parents
bool FileExistsAt(const std::string &path);
