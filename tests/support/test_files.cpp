// File helpers for tests, over the C runtime so they also build natively; whole files
// are read and written through the platform's file open, so paths mean what they mean
// to the programs (backslashes and Shift_JIS names natively too).
#include "tests/support/test_files.h"

#include <stdint.h>
#include <stdio.h>
#include <sys/stat.h>

#include "core/platform/file_io.h"
#ifdef _WIN32
#include <direct.h>
// Gives tests whole-file reads and writes, folder making, and comparison against golden files.
// ReadGolden pairs the expected bytes with a mask in which a zero byte marks a position free to
// differ; MaskedDifferences skips those positions, and OpenWords collects the values found there
// so a test can check them by other means.
#define MKDIR(p) _mkdir(p)
#else
#define MKDIR(p) mkdir(p, 0755)
#endif

std::string ReadWholeFile(const std::string &path) {
  std::string out;
  FILE *f = FileOpen(path.c_str(), "rb");
  // A file that does not open reads as "", just like an empty one.
  if (!f) return out;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  fclose(f);
  return out;
}

bool WriteWholeFile(const std::string &path, const std::string &bytes) {
  FILE *f = FileOpen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first so the file is closed even after a short write, and its result counts
  // because buffered bytes may only fail to reach the disk here.
  return fclose(f) == 0 && ok;
}

bool MakeFolder(const std::string &path) {
  std::string cur;
  for (size_t i = 0; i < path.size(); ++i) {
    char c = path[i];
    // Makes each parent in turn: "a/b/c" creates "a" and "a/b" here and the whole path after the
    // loop. A leading slash is passed over while cur is empty. Results are ignored because a
    // folder that already exists also fails; the final stat decides.
    if ((c == '/' || c == '\\') && !cur.empty()) MKDIR(cur.c_str());
    cur += c;
  }
  MKDIR(cur.c_str());
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

bool FileExistsAt(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

GoldenFile ReadGolden(const std::string &name) {
  // Without a .mask file the mask is empty, and every byte is then compared.
  return GoldenFile{ReadWholeFile(name + ".expect"), ReadWholeFile(name + ".mask")};
}

std::string MaskedDifferences(const std::string &actual, const GoldenFile &golden) {
  const std::string &expected = golden.bytes;
  std::string out;
  char line[64];
  if (actual.size() != expected.size()) {
    snprintf(line, sizeof line, "size %lu != %lu; ", static_cast<unsigned long>(actual.size()),
             static_cast<unsigned long>(expected.size()));
    out += line;
  }
  int shown = 0;
  for (size_t k = 0; k < actual.size() && k < expected.size() && shown < 8; ++k) {
    // Positions past the mask's end are compared too. An empty result means a match; at most eight
    // differing bytes are listed.
    if (k < golden.mask.size() && !golden.mask[k]) continue;
    if (actual[k] == expected[k]) continue;
    snprintf(line, sizeof line, "0x%lx: %02x != %02x; ", static_cast<unsigned long>(k), unsigned(uint8_t(actual[k])),
             unsigned(uint8_t(expected[k])));
    out += line;
    ++shown;
  }
  return out;
}

std::vector<uint32_t> OpenWords(const std::string &actual, const GoldenFile &golden) {
  std::vector<uint32_t> words;
  for (size_t k = 0; k + 4 <= golden.mask.size() && k + 4 <= actual.size(); ++k) {
    if (golden.mask[k]) continue;
    uint32_t w = 0;
    // Reads the word low byte first: 34 12 00 00 gives 0x1234.
    for (int b = 3; b >= 0; --b) w = (w << 8) | uint8_t(actual[k + b]);
    words.push_back(w);
    // With the loop's own step this moves on four bytes, so zero mask bytes at 8 to 15 give two
    // words, from 8 and 12.
    k += 3;
  }
  return words;
}
