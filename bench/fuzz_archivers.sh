#!/usr/bin/env bash
# Builds the archiver fuzz targets with clang and libFuzzer and runs each
# for a bounded time (seconds, default 60). Findings stay in build-fuzz/;
# a finding fails the script.
#   bench/fuzz_archivers.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
    -DZQY_BUILD_TESTS=OFF -DZQY_BUILD_BENCH=ON -DZQY_BUILD_FUZZ=ON >/dev/null
cmake --build build-fuzz --target fuzz_lzh_header fuzz_command_line -j 4
for target in fuzz_lzh_header fuzz_command_line; do
    mkdir -p "build-fuzz/corpus-$target"
    (cd build-fuzz && "./bench/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 "corpus-$target")
done
