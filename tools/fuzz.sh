#!/bin/bash
# Builds the fuzz harnesses with clang's libFuzzer and the address and undefined-behaviour
# sanitizers, and runs each for SECONDS over its seeds and its growing corpus.
#
#   tools/fuzz.sh SECONDS [HARNESS...]     (default: every harness)
#
# clang does not take -fexec-charset=CP932, so the build compiles a copy of the sources
# (FUZZ_DIR/src) whose Japanese literals tools/cp932_literals.py turned into escapes of
# their CP932 bytes. FUZZ_DIR is build-fuzz in the tree unless set; FUZZ_JOBS harnesses
# (default 6) run at once. A crash, leak or timeout leaves its input in
# FUZZ_DIR/artifacts/<harness>/; the summary lists runs, edges and findings per harness,
# and the script fails when anything was found. A finding that reproduces a fixed fault
# goes to tests/fuzz/crashes/<harness>/ (not named crash-*), where the test build
# replays it.
set -eu
[ $# -ge 1 ] || { sed -n '2,14s/^# \{0,1\}//p' "$0"; exit 2; }
seconds=$1
shift
root=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_DIR:-$root/build-fuzz}
jobs=${FUZZ_JOBS:-6}
all="archive config object readmarks pages rct bmp png jpeg fcd history wav adpcm ogg stream mahjong transforms install_path fastread"
harnesses=${*:-$all}
command -v clang++ >/dev/null || { echo "tools/fuzz.sh needs clang and its libFuzzer (tools/setup.sh installs them)"; exit 1; }

python3 "$root/tools/cp932_literals.py" "$root" "$out/src" CMakeLists.txt cmake core graphics sound mahjong install shell \
  tests/CMakeLists.txt tests/fuzz tests/support
cmake -S "$out/src" -B "$out/obj" -DDORVAK_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >"$out/cmake.log"
targets=$(for h in $harnesses; do printf ' fuzz_%s' "$h"; done)
# shellcheck disable=SC2086
cmake --build "$out/obj" -j6 --target $targets >"$out/build.log" || { tail -30 "$out/build.log"; exit 1; }
rm -rf "$out/seeds"
python3 "$root/tests/fuzz/make_seeds.py" "$out/seeds" "$root"

run_one() {
  h=$1
  mkdir -p "$out/corpus/$h" "$out/artifacts/$h" "$out/seeds/$h"
  "$out/obj/tests/fuzz/fuzz_$h" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/artifacts/$h/" "$out/corpus/$h" "$out/seeds/$h" >"$out/logs/$h.log" 2>&1 || true
}

mkdir -p "$out/logs"
running=0
for h in $harnesses; do
  run_one "$h" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n 2>/dev/null || wait
    running=$((running - 1))
  fi
done
wait

found=0
printf '%-10s %12s %8s %8s  %s\n' harness runs edges features findings
for h in $harnesses; do
  log="$out/logs/$h.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  # slow-unit-* files only name the slowest input; crashes, leaks, timeouts and
  # out-of-memory ends are findings.
  n=$(find "$out/artifacts/$h" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  [ "$n" -eq 0 ] || found=1
  printf '%-10s %12s %8s %8s  %s\n' "$h" "${runs:-?}" "${cov:-?}" "${ft:-?}" "$n"
done
[ "$found" -eq 0 ] || { echo "findings in $out/artifacts (logs in $out/logs)"; exit 1; }
