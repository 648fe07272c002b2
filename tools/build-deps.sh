#!/usr/bin/env bash
# Cross-builds the static libraries the engine links (libpng, libjpeg-turbo, libogg,
# libvorbis) from Debian's source packages into a cache folder outside the checkout.
# The cache is keyed by the build recipe and the package versions, and reused when it
# is complete; a folder is built under a staging name and renamed when done, so a
# half-built cache is never picked up.
# Usage: build-deps.sh  -> prints the install prefix on the last line of stdout.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cache_root=${DORVAK_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/dorvak-deps}
pkgs="libogg libvorbis libpng1.6 libjpeg-turbo"
# Every source version apt offers, newest first; a version the mirror no longer
# serves (the security pool drops old ones) is skipped at fetch time.
versions() { apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/{print $2}' | sort -urV; }
# The recipe number goes up whenever the build options change, so that an older cache
# is not reused (2: libjpeg-turbo with its SIMD code). It leads the key so the newest
# recipe sorts first among the cache folders.
recipe=2
key="${recipe}-"
for p in $pkgs; do
  v=$(versions "$p" | head -1)
  [ -n "$v" ] || { echo "build-deps: no source version for $p (deb-src missing?)" >&2; exit 1; }
  key="$key${p}_$(echo "$v" | sed 's/-[^-]*$//')-"
done
key=$(echo "${key}i686" | tr ':~' '__')
prefix="$cache_root/$key"
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi
final=$prefix
prefix="$final.staging.$$"
work=$(mktemp -d)
trap 'rm -rf "$work" "$prefix"' EXIT
cd "$work"
for p in $pkgs; do
  ok=0
  for v in $(versions "$p"); do
    if apt-get source -q "$p=$v" >"fetch-$p.log" 2>&1; then ok=1; break; fi
    rm -rf "$p"-* "$p"_* 2>/dev/null || true
  done
  [ $ok = 1 ] || { cat "fetch-$p.log" >&2; echo "build-deps: cannot fetch $p" >&2; exit 1; }
done
tc="$here/cmake/mingw-i686.cmake"
jobs=$(nproc)
common=(-DCMAKE_TOOLCHAIN_FILE="$tc" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="-O2 -msse2 -mfpmath=sse" -DCMAKE_PREFIX_PATH="$prefix")
build() { # name srcdir extra-args...
  local name=$1 src=$2; shift 2
  cmake -S "$src" -B "build-$name" "${common[@]}" "$@" >&2
  cmake --build "build-$name" -j"$jobs" >&2
  cmake --install "build-$name" >&2
}
build ogg "$(ls -d libogg-*/ | head -1)" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
build vorbis "$(ls -d libvorbis-*/ | head -1)" -DOGG_ROOT="$prefix" -DOGG_INCLUDE_DIR="$prefix/include" -DOGG_LIBRARY="$prefix/lib/libogg.a"
build png "$(ls -d libpng1.6-*/ | head -1)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF -DZLIB_ROOT=/usr/i686-w64-mingw32
# The SIMD code is written for nasm; REQUIRE_SIMD makes a missing assembler an error
# instead of a silently slow library.
build jpeg "$(ls -d libjpeg-turbo-*/ | head -1)" -DWITH_SIMD=ON -DREQUIRE_SIMD=ON -DCMAKE_ASM_NASM_COMPILER=nasm \
  -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF
touch "$prefix/.complete"
rm -rf "$final"
mv "$prefix" "$final"
# Configuration files (pkg-config, CMake, libpng-config) name the prefix they were installed to.
grep -rlI -- "$prefix" "$final" | while read -r f; do sed -i "s|$prefix|$final|g" "$f"; done || true
echo "$final"
