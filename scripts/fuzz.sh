#!/usr/bin/env bash
# scripts/fuzz.sh SECONDS: builds the libFuzzer target of the history parser library in its
# own clang build folder, writes the seed corpus with the HXF builder and fuzzes for SECONDS
# seconds. Ends non-zero when the fuzzer finds a crash, a hang or a leak (the input is kept
# in build-fuzz/findings/).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=$(nproc)
[ "$jobs" -gt 2 ] && jobs=2

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVESSILO_FUZZ=ON -DVESSILO_BENCH=OFF >/dev/null
cmake --build build-fuzz --target history_parser_fuzz hxf-fuzz-seeds -j"$jobs"

seeds=build-fuzz/fuzz/seeds/history_parser
corpus=build-fuzz/fuzz/corpus/history_parser
findings=build-fuzz/findings
mkdir -p "$seeds" "$corpus" "$findings"
build-fuzz/bin/hxf-fuzz-seeds "$seeds"

echo "fuzzing the history parser library for ${seconds}s"
build-fuzz/bin/history_parser_fuzz "$corpus" "$seeds" -max_total_time="$seconds" -timeout=5 \
  -rss_limit_mb=2048 -max_len=65536 -close_fd_mask=2 -print_final_stats=1 \
  -artifact_prefix="$findings/"
