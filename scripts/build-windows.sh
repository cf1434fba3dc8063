#!/usr/bin/env bash
# Cross-builds the Windows deliverables and their tests with Debian's mingw-w64 toolchain:
# build-windows/bin/vessilo.dll and bg_vessilo.exe, the core, library and Win32 platform test
# programs and the Windows-only test tools.
# Needs scripts/install-windows-deps.sh first. BUILD_DIR and JOBS may be set.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$top/build-windows}"
jobs="${JOBS:-2}"
cmake -S "$top/cmake/windows" -B "$build" \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$jobs"
echo "build-windows: $build/bin"
ls "$build/bin"
