#!/usr/bin/env bash
# Builds the archiver fuzz targets with clang and libFuzzer and runs each
# for a bounded time (seconds, default 60). Findings stay in build-fuzz/.
#   bench/fuzz_archivers.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZQY_BUILD_TESTS=OFF -DZQY_BUILD_BENCH=ON -DZQY_BUILD_FUZZ=ON >/dev/null
cmake --build build-fuzz --target fuzz_lzh_header fuzz_command_line -j 4
for target in fuzz_lzh_header fuzz_command_line; do
    mkdir -p "build-fuzz/corpus-$target"
    (cd build-fuzz && "./bench/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 "corpus-$target")
done
