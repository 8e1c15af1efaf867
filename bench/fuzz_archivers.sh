#!/usr/bin/env bash
# Builds the archiver fuzz targets with clang and libFuzzer and runs each
# reader of outside bytes for its share of a bounded time (seconds in all,
# default 60). Findings stay in build-fuzz/; a finding fails the script.
#   bench/fuzz_archivers.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
targets=(fuzz_lzh_header fuzz_lzh_decode fuzz_libarchive fuzz_cab fuzz_arj_header fuzz_command_line)
share=$(( seconds / ${#targets[@]} ))
[ "$share" -ge 1 ] || share=1
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
    -DZQY_BUILD_TESTS=OFF -DZQY_BUILD_BENCH=ON -DZQY_BUILD_FUZZ=ON >/dev/null
cmake --build build-fuzz --target "${targets[@]}" -j 4

# A first corpus of real archives, so that a short run starts from inputs
# that get past the readers' first checks. Made once; a tool that is
# missing only leaves its seed out.
seed() {  # seed TARGET NAME COMMAND...: runs COMMAND in a scratch folder, keeps NAME
    local corpus=build-fuzz/corpus-$1 name=$2 scratch
    shift 2
    [ -e "$corpus/$name" ] && return 0
    mkdir -p "$corpus"
    scratch=$(mktemp -d)
    (cd "$scratch" && printf 'data\n' > a.txt && ln a.txt hard.txt && ln -s a.txt link.txt &&
        truncate -s 70000 holes.bin && printf 'END' >> holes.bin && "$@" >/dev/null 2>&1) &&
        cp "$scratch/$name" "$corpus/$name" || true
    rm -rf "$scratch"
}
seed fuzz_libarchive gnu.tar tar -S --format=gnu -cf gnu.tar a.txt hard.txt link.txt holes.bin
seed fuzz_libarchive pax.tar bsdtar --format pax --read-sparse -cf pax.tar a.txt hard.txt link.txt holes.bin
seed fuzz_libarchive a.zip bsdtar --format zip -cf a.zip a.txt link.txt
seed fuzz_cab a.cab gcab -c -z a.cab a.txt holes.bin

for target in "${targets[@]}"; do
    mkdir -p "build-fuzz/corpus-$target"
    (cd build-fuzz && "./bench/fuzz/$target" -max_total_time="$share" -print_final_stats=1 "corpus-$target")
done
