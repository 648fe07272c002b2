// Small file helpers for tests: whole-file read and write, folders, fixture paths, and
// byte comparison against a golden file.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

std::string ReadWholeFile(const std::string &path);
bool WriteWholeFile(const std::string &path, const std::string &bytes);
bool MakeFolder(const std::string &path);  // with parents
bool FileExistsAt(const std::string &path);

// A golden file made by a fixture script: NAME.expect, and NAME.mask of the same length
// whose zero bytes mark what the format leaves open.
struct GoldenFile {
  std::string bytes, mask;
};
GoldenFile ReadGolden(const std::string &name);
// Where actual differs from the golden bytes outside the open ones, as text: the sizes
// when they differ, then at most eight "offset: actual != expected" bytes in hex. ""
// when they agree.
std::string MaskedDifferences(const std::string &actual, const GoldenFile &golden);
// The little-endian words of actual at each 4-byte run of open bytes.
std::vector<uint32_t> OpenWords(const std::string &actual, const GoldenFile &golden);
