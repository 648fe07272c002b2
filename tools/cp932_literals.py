#!/usr/bin/env python3
"""Copies source folders with every non-ASCII character inside a narrow string or
character literal replaced by octal escapes of its code page 932 bytes.

The normal build gets Shift_JIS literals from -fexec-charset=CP932; clang does not take
that option, so the fuzz build compiles a copy made by this script instead. The bytes
come from iconv, the converter gcc itself uses, so both builds hold the same literals.
Three-digit octal escapes never run into a following digit, unlike \\x escapes.
Comments, wide and UTF-8 literals are copied unchanged. Files are written only when
their text changed, so an incremental build recompiles only what changed.

usage: cp932_literals.py SOURCE_ROOT DEST_ROOT PATH... (files or folders under SOURCE_ROOT)
"""
import os
import shutil
import subprocess
import sys

SOURCE_SUFFIXES = ('.c', '.cc', '.cpp', '.h', '.hpp', '.inc')


def literal_spans(text):
    """Yields (start, end, rewrite) for every string and character literal body:
    text[start:end] lies between the quotes; rewrite is False for wide, UTF-8 and raw
    literals, which the execution character set does not touch or which need no escapes."""
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            i = n if j < 0 else j + 2
        elif starts_literal(text, i):
            prefix = prefix_of(text, i)
            if c == '"' and prefix.endswith('R'):
                j = text.index('(', i)
                close = ')' + text[i + 1:j] + '"'
                end = text.index(close, j)
                if any(ord(ch) > 127 for ch in text[j:end]):
                    raise SystemExit('raw string literal with non-ASCII text is not handled')
                i = end + len(close)
                continue
            j = i + 1
            while j < n and text[j] != c:
                if text[j] == '\\':
                    j += 1
                elif text[j] == '\n':
                    raise SystemExit('unterminated literal at offset %d' % i)
                j += 1
            yield i + 1, j, prefix not in ('L', 'u', 'U', 'u8')
            i = j + 1
        else:
            i += 1


def starts_literal(text, i):
    """A double quote always opens a literal; a single quote right after a letter or
    digit is a digit separator (1'000) unless the word before it is an encoding prefix."""
    if text[i] == '"':
        return True
    if text[i] != "'":
        return False
    if i > 0 and (text[i - 1].isalnum() or text[i - 1] == '_'):
        return prefix_of(text, i) in ('L', 'u', 'U', 'u8')
    return True


def prefix_of(text, quote):
    """The encoding prefix letters right before a quote (L, u, U, u8, with R)."""
    k = quote
    while k > 0 and (text[k - 1].isalnum() or text[k - 1] == '_'):
        k -= 1
    word = text[k:quote]
    return word if word in ('L', 'u', 'U', 'u8', 'R', 'LR', 'uR', 'UR', 'u8R') else ''


def cp932_table(chars):
    """Maps each character to its CP932 bytes, through iconv when it is there."""
    chars = sorted(chars)
    if not chars:
        return {}
    try:
        out = subprocess.run(['iconv', '-f', 'UTF-8', '-t', 'CP932'], input='\n'.join(chars).encode('utf-8'),
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True).stdout
        parts = out.split(b'\n')
        if len(parts) == len(chars):
            return dict(zip(chars, parts))
    except (OSError, subprocess.CalledProcessError):
        pass
    return {ch: ch.encode('cp932') for ch in chars}


def rewrite(text, table):
    pieces, last = [], 0
    for start, end, convert in literal_spans(text):
        if not convert:
            continue
        body = text[start:end]
        if all(ord(ch) < 128 for ch in body):
            continue
        pieces.append(text[last:start])
        pieces.append(''.join(ch if ord(ch) < 128 else ''.join('\\%03o' % b for b in table[ch]) for ch in body))
        last = end
    pieces.append(text[last:])
    return ''.join(pieces)


def literal_chars(text):
    found = set()
    for start, end, convert in literal_spans(text):
        if convert:
            found.update(ch for ch in text[start:end] if ord(ch) > 127)
    return found


def files_under(root, paths):
    for p in paths:
        full = os.path.join(root, p)
        if os.path.isdir(full):
            for folder, dirs, names in os.walk(full):
                dirs[:] = sorted(d for d in dirs if not d.startswith('build') and d != '__pycache__')
                for name in sorted(names):
                    yield os.path.relpath(os.path.join(folder, name), root)
        elif os.path.exists(full):
            yield p


def write_if_changed(path, data):
    try:
        with open(path, 'rb') as f:
            if f.read() == data:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(path) or '.', exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    src, dst, paths = sys.argv[1], sys.argv[2], sys.argv[3:]
    names = list(files_under(src, paths))
    texts = {}
    chars = set()
    for name in names:
        if name.endswith(SOURCE_SUFFIXES):
            with open(os.path.join(src, name), encoding='utf-8') as f:
                texts[name] = f.read()
            chars |= literal_chars(texts[name])
    table = cp932_table(chars)
    for name in names:
        target = os.path.join(dst, name)
        if name in texts:
            write_if_changed(target, rewrite(texts[name], table).encode('utf-8'))
        else:
            with open(os.path.join(src, name), 'rb') as f:
                data = f.read()
            write_if_changed(target, data)
            shutil.copymode(os.path.join(src, name), target)


if __name__ == '__main__':
    main()
