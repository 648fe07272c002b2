#!/usr/bin/env bash
# Runs the benchmark program in the build's Wine test bed: tools/bench.sh [BUILD] [FILTER]
# (BUILD defaults to ./build, FILTER selects cases by name: "interp", "kernels", ...).
# Every figure is printed next to the anchor measured in the same run.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
filter=${2:-}
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/wine-env.sh" start "$build/winebed" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$build/wine-run" "$build/tests/bench/dorvak_bench.exe" $filter
