// Code page 932 and UTF-8 through iconv.
#include "core/platform/code_page.h"

#include <errno.h>
#include <iconv.h>

// Converts through iconv in pieces of up to 256 bytes, and returns the text unchanged when iconv
// does not offer the conversion.
static std::string Convert(const std::string &in, const char *to, const char *from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return in;
  std::string out;
  char *p = const_cast<char *>(in.data());
  size_t left = in.size();
  while (left > 0) {
    char buffer[256];
    char *o = buffer;
    size_t room = sizeof buffer;
    size_t r = iconv(cd, &p, &left, &o, &room);
    // Appended before the error is looked at, because iconv may have converted some text before it
    // stopped.
    out.append(buffer, static_cast<size_t>(o - buffer));
    // E2BIG only means the buffer is full, and the next round goes on from there.
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      out += *p++;  // not convertible: kept as it is
      --left;
    }
  }
  iconv_close(cd);
  return out;
}

std::string CodePageToUtf8(const std::string &sjis) { return Convert(sjis, "UTF-8", "CP932"); }
std::string Utf8ToCodePage(const std::string &utf8) { return Convert(utf8, "CP932", "UTF-8"); }
