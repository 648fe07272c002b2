#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12 (run as root), then
# cross-builds the libraries into the cache. Idempotent: each step is skipped
# when its result is already there.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
# libxi6:i386: Wine's X11 driver confines the cursor (ClipCursor) only with XInput2.
need=(wine wine32 g++-mingw-w64-i686-posix mingw-w64-tools xvfb xauth x11-utils g++ cmake
      python3 dpkg-dev googletest locales fonts-ipafont-gothic fonts-ipafont-mincho sox
      vorbis-tools imagemagick python3-fonttools nasm libz-mingw-w64-dev libvorbis-dev libpng-dev libjpeg62-turbo-dev
      lua5.4 clang libclang-rt-14-dev libxi6:i386)
sources=/etc/apt/sources.list.d/debian.sources
changed=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386; changed=1
fi
if [ -f "$sources" ] && grep -q '^Types: deb$' "$sources"; then
  sed -i 's/^Types: deb$/Types: deb deb-src/' "$sources"; changed=1
elif [ ! -f "$sources" ] && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >> /etc/apt/sources.list; changed=1
fi
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ $changed = 1 ] || [ ${#missing[@]} -gt 0 ] || ! apt-cache showsrc libogg 2>/dev/null | grep -q '^Version:'; then
  apt-get update -q
fi
if [ ${#missing[@]} -gt 0 ]; then
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'ja_JP.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen >/dev/null || localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi
"$(dirname "$0")/build-deps.sh" | tail -1
