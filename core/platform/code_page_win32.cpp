// Code page 932 and UTF-8 through the Win32 conversion calls.
#include "core/platform/code_page.h"

#include <windows.h>

// Converts by way of UTF-16, calling each conversion twice: once without a buffer to learn the
// length, once to fill it.
static std::string Convert(const std::string &in, UINT from, UINT to) {
  // The conversion calls reject a length of 0.
  if (in.empty()) return in;
  int wn = MultiByteToWideChar(from, 0, in.data(), static_cast<int>(in.size()), nullptr, 0);
  std::wstring w(static_cast<size_t>(wn), L'\0');
  MultiByteToWideChar(from, 0, in.data(), static_cast<int>(in.size()), &w[0], wn);
  // With the length given explicitly, no terminating zero is counted into the result.
  int n = WideCharToMultiByte(to, 0, w.data(), wn, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(to, 0, w.data(), wn, &out[0], n, nullptr, nullptr);
  return out;
}

std::string CodePageToUtf8(const std::string &sjis) { return Convert(sjis, 932, CP_UTF8); }
std::string Utf8ToCodePage(const std::string &utf8) { return Convert(utf8, CP_UTF8, 932); }
