// Text between the programs' code page (932, Shift_JIS) and UTF-8, for host file names
// and for readable test and tool output. Bytes that do not convert are kept as they are.
#pragma once
#include <string>

std::string CodePageToUtf8(const std::string &sjis);
std::string Utf8ToCodePage(const std::string &utf8);
