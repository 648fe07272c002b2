#!/usr/bin/env bash
# Runs the benchmark program in the build's Wine test bed: tools/bench.sh [BUILD] [FILTER]
# (BUILD defaults to ./build, FILTER selects cases by name: "interp", "kernels", ...).
# Every figure is printed next to the anchor measured in the same run.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
filter=${2:-}
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/wine-env.sh" start "$build/winebed" </dev/null >/dev/null 2>&1  # its servers keep no pipe of ours open
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# Through a file: a Wine server that the run starts must not hold our output open.
status=0
"$build/wine-run" "$build/tests/bench/dorvak_bench.exe" $filter </dev/null >"$work/out.txt" 2>&1 || status=$?
cat "$work/out.txt"
exit $status
