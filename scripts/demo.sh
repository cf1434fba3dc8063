#!/usr/bin/env bash
# The main job on a built-in demo: builds everything, writes a demo controller history
# file with the HXF builder and prints what the library reads from it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
mkdir -p build/demo
build/bin/hxf-build-demo build/demo/demo.hxf
build/bin/hxfdump build/demo/demo.hxf
