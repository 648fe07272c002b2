#!/usr/bin/env bash
# Installs what is missing, builds both configurations and runs every test:
# the cross build under Wine, then the OS-free modules natively with sanitizers.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
deps=$(bash tools/setup.sh | tail -1)
jobs=$(nproc)
cmake -S . -B build -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DDORVAK_DEPS="$deps" >/dev/null
cmake --build build -j"$jobs"
rm -rf build/winebed   # a fresh Wine prefix for every run
status=0
(cd build && ctest --output-on-failure -j"$jobs") || status=1
cmake -S . -B build-native -DDORVAK_NATIVE=ON -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc >/dev/null
cmake --build build-native -j"$jobs"
(cd build-native && ctest --output-on-failure -j"$jobs") || status=1
exit $status
