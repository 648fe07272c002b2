#!/usr/bin/env python3
"""Checks that the literal rewrite of the fuzz build gives the bytes -fexec-charset=CP932
gives: a sample source with the project's kinds of literals (Japanese text next to hex
digits and escapes, character literals, digit separators, quotes inside comments, wide
literals) is compiled as it stands with the code page option and, rewritten, without
it; both programs must print the same bytes.

usage: check_literals.py CXX SOURCE_ROOT
"""
import os
import subprocess
import sys
import tempfile

cxx, source = sys.argv[1], sys.argv[2]
SAMPLE = r'''// "a quote in a comment", and 'one more'
#include <stdio.h>
#include <string.h>
/* "六丁" in a block comment stays as it is */
static const char kMagic[] = "六丁TC00";
static const char kAdjacent[] = "\x41六A5"  "丁" "\\" "\"";
static const char kBox[] = "メモリ容量が不足しています。処理を中断します。";
static const char kWide[] = "ＤＯＲＶＡＫ　スクリプトエンジン～ー、。「」";
static const char *kTable[] = {"item[%s]が発見できませんでした", "%s(%d) : %s"};
static const int kSeparated = 1'000;
static const wchar_t kWideText[] = L"abc";
static void Dump(const char *s, size_t n) {
  for (size_t k = 0; k < n; ++k) printf("%02x", (unsigned char)s[k]);
  printf("\n");
}
int main() {
  char c = '\\';
  Dump(kMagic, sizeof kMagic);
  Dump(kAdjacent, sizeof kAdjacent);
  Dump(kBox, sizeof kBox);
  Dump(kWide, sizeof kWide);
  for (const char *t : kTable) Dump(t, strlen(t));
  printf("%d %c %d\n", kSeparated, c, (int)(sizeof kWideText / sizeof kWideText[0]));
  return 0;
}
'''

work = tempfile.mkdtemp(prefix='dorvak-literals-')
os.makedirs(os.path.join(work, 'plain'))
with open(os.path.join(work, 'plain', 'sample.cpp'), 'w', encoding='utf-8') as f:
    f.write(SAMPLE)
subprocess.run([sys.executable, os.path.join(source, 'tools', 'cp932_literals.py'), os.path.join(work, 'plain'),
                os.path.join(work, 'rewritten'), 'sample.cpp'], check=True)


def output(folder, extra):
    program = os.path.join(work, folder, 'sample')
    subprocess.run([cxx, '-std=c++17', '-finput-charset=UTF-8', *extra, '-o', program,
                    os.path.join(work, folder, 'sample.cpp')], check=True)
    return subprocess.run([program], check=True, stdout=subprocess.PIPE).stdout


expected = output('plain', ['-fexec-charset=CP932'])
got = output('rewritten', [])
with open(os.path.join(work, 'rewritten', 'sample.cpp'), encoding='utf-8') as f:
    left = [line for line in f if any(ord(ch) > 127 for ch in line.split('//')[0]) and '/*' not in line]
if got != expected or left:
    sys.exit('rewritten literals differ:\n%s\n%s\nlines with text left: %s' % (expected.decode(), got.decode(), left))
print(expected.decode(), end='')
