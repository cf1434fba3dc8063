#!/usr/bin/env bash
# The whole test suite: a normal build, then the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the Windows cross build with its tests under Wine, then
# installation and packaging (the installed tree, the library alone, the Debian package and
# the Windows zip), then a short fuzz run. Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/install-windows-deps.sh
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs" --timeout 600)

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVESSILO_SANITIZE=ON -DVESSILO_BENCH=OFF >/dev/null
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j"$jobs" --timeout 600)

# vessilo.dll and bg_vessilo.exe under Wine, compared with the Linux build above.
LINUX_BUILD_DIR="$PWD/build" JOBS="$jobs" bash scripts/test-windows.sh

# What `cmake --install`, the .deb and the zip deliver, and the example program against them.
WINDOWS_BUILD_DIR="$PWD/build-windows" JOBS="$jobs" bash scripts/test-install.sh build

# A short libFuzzer run over the library (clang build of its own).
if [ -x scripts/fuzz.sh ]; then
  scripts/fuzz.sh 60
fi
