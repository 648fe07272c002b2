#!/usr/bin/env bash
# Shows the demo game of demo/: installs what is missing (run as root), builds into
# ./build, makes a game folder from a temporary copy of demo/ (texts in Shift_JIS, the
# "fastdata" archive packed from demo/pack/fastdata), then lets dvcat mount the groups
# and print a few data files as the engine finds them.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
deps=$(bash tools/setup.sh | tail -1)
cmake -S . -B build -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DDORVAK_DEPS="$deps" >/dev/null
cmake --build build -j"$(nproc)" --target dvcat
bed="$top/build/winebed"
tools/wine-env.sh start "$bed"
game=$(mktemp -d /tmp/dorvak-demo.XXXXXX)
trap 'tools/wine-env.sh stop "$bed"; rm -rf "$game"' EXIT

cp -r demo/. "$game"/
# Game texts are Shift_JIS (code page 932); the sources are kept in UTF-8.
find "$game" -type f \( -name '*.txt' -o -name '*.env' \) -print0 |
  while IFS= read -r -d '' f; do iconv -f UTF-8 -t CP932 "$f" > "$f.sjis" && mv "$f.sjis" "$f"; done
python3 tools/arcpack.py -v 3 "$game/fastdata.arc" "$game/pack/fastdata"
rm -rf "$game/pack"

dvcat() { (cd "$game" && "$top/tools/wine-env.sh" exec "$bed" wine "$top/build/tools/dvcat/dvcat.exe" "$@"); }
# The data folder is the game folder, as the engine sets it.
show() {
  echo "== $1"
  dvcat -d . -g fastdata -g data "$1" 2>/dev/null | iconv -f CP932 -t UTF-8
}

echo "Game folder: $game"
echo "Mounting the groups (0 loose folder, 1 V1/V2 archive, 2 V3 archive, -1 none):"
dvcat -d . -g update -g fastdata -g data 2>&1 >/dev/null
for name in dorvak.env readme.txt msg挨拶.txt profile.txt credits.txt version.dat; do
  show "$name"
done
echo "== a name no group holds"
dvcat -d . -g fastdata -g data missing.png 2>&1 >/dev/null || echo "(exit code $?)"
