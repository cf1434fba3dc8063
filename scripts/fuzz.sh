#!/usr/bin/env bash
# scripts/fuzz.sh SECONDS [PROGRAM_SECONDS]: builds the libFuzzer targets in their own clang
# build folder and fuzzes the history parser library for SECONDS seconds (seed corpus written
# with the HXF builder), then each of the program's readers of outside input (registry file,
# settings file, invocation text) for PROGRAM_SECONDS seconds (default a third of SECONDS,
# at least 10). Ends non-zero when a fuzzer finds a crash, a hang or a leak (the input is
# kept in build-fuzz/findings/).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
program_seconds=${2:-$((seconds / 3 > 10 ? seconds / 3 : 10))}
jobs=$(nproc)
[ "$jobs" -gt 2 ] && jobs=2

program_targets="registry_fuzz settings_fuzz invocation_fuzz"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVESSILO_FUZZ=ON -DVESSILO_BENCH=OFF >/dev/null
# shellcheck disable=SC2086
cmake --build build-fuzz --target history_parser_fuzz hxf-fuzz-seeds $program_targets -j"$jobs"

seeds=build-fuzz/fuzz/seeds/history_parser
corpus=build-fuzz/fuzz/corpus/history_parser
findings=build-fuzz/findings
mkdir -p "$seeds" "$corpus" "$findings"
build-fuzz/bin/hxf-fuzz-seeds "$seeds"

echo "fuzzing the history parser library for ${seconds}s"
build-fuzz/bin/history_parser_fuzz "$corpus" "$seeds" -max_total_time="$seconds" -timeout=5 \
  -rss_limit_mb=2048 -max_len=65536 -close_fd_mask=2 -print_final_stats=1 \
  -artifact_prefix="$findings/"

for target in $program_targets; do
  name=${target%_fuzz}
  corpus=build-fuzz/fuzz/corpus/$name
  mkdir -p "$corpus"
  echo "fuzzing the $name reader for ${program_seconds}s"
  "build-fuzz/bin/$target" "$corpus" "fuzz/programs/seeds/$name" \
    -max_total_time="$program_seconds" -timeout=5 -rss_limit_mb=2048 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$findings/$name-"
done
