#!/usr/bin/env bash
# Runs the demo game: installs what is missing (run as root), builds dorvak.exe into
# ./build, builds the game folder from demo/ (tools/demo_game.py) and starts the engine
# on it in the Wine bed of build/demobed.
#   bash tools/demo.sh [--screenshot FILE] [--seconds N]     (JOBS=N: build jobs, default all)
# With a display (DISPLAY set) the window opens there and the demo runs until it ends
# or the window is closed. Without one it runs on the bed's Xvfb and is ended after N
# seconds (default 20). --screenshot writes a PNG of the window after its first
# frames and ends the engine.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
shot="" seconds=20
while [ $# -gt 0 ]; do
  case "$1" in
    --screenshot) shot=$(realpath -m "${2:?--screenshot FILE}"); shift 2 ;;
    --seconds) seconds=${2:?--seconds N}; shift 2 ;;
    *) echo "usage: bash tools/demo.sh [--screenshot FILE] [--seconds N]" >&2; exit 2 ;;
  esac
done
cd "$top"
deps=$(bash tools/setup.sh | tail -1)
cmake -S . -B build -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DDORVAK_DEPS="$deps" >/dev/null
cmake --build build -j"${JOBS:-$(nproc)}" --target dorvak
game="$top/build/demo-game"
rm -rf "$game"
python3 tools/demo_game.py "$game"

bed="$top/build/demobed"
tools/wine-env.sh start "$bed"
trap 'tools/wine-env.sh stop "$bed"' EXIT
bed_display=$(cat "$bed/display")
# A display of the user's own unless a screenshot is asked for (that needs the bed's).
display=$bed_display xauth=/dev/null
if [ -n "${DISPLAY:-}" ] && [ -z "$shot" ]; then
  display=$DISPLAY xauth=${XAUTHORITY:-$HOME/.Xauthority}
fi
echo "Game folder: $game; display $display"
(cd "$game" && exec "$top/tools/wine-env.sh" exec "$bed" \
  env DISPLAY="$display" XAUTHORITY="$xauth" wine "$top/build/shell/dorvak.exe") &
engine=$!

# The engine's window on the display, by its title (the X window shows it in UTF-8).
title=$(sed -n 's/^TITLEBAR //p' demo/dorvak.env | tr '|' ' ')
find_window() {
  { DISPLAY=$display XAUTHORITY=$xauth xwininfo -root -tree 2>/dev/null || true; } |
    awk -v t="\"$title\"" 'index($0, t) { print $1; exit }'
}

if [ -n "$shot" ]; then
  win=""
  for _ in $(seq 300); do
    win=$(find_window)
    [ -n "$win" ] && break
    kill -0 "$engine" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$win" ] || { echo "demo.sh: the engine window did not appear" >&2; exit 1; }
  sleep 3  # the first frames: the background, the character and the first speech
  DISPLAY=$display XAUTHORITY=$xauth import -window "$win" "$shot"
  echo "Screenshot: $shot"
  exit 0  # the trap stops the bed, which ends the engine
fi

if [ "$display" = "$bed_display" ]; then
  echo "No display: the demo runs on Xvfb for $seconds seconds."
  for _ in $(seq $((seconds * 10))); do
    kill -0 "$engine" 2>/dev/null || break
    sleep 0.1
  done
  exit 0
fi
wait "$engine" || true
