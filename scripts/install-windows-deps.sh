#!/usr/bin/env bash
# Installs what the Windows cross build and its tests under Wine need, from Debian's archive.
# Safe to run again: only missing packages are installed.
set -euo pipefail
exec bash "$(dirname "$0")/install-packages.sh" install-windows-deps \
  cmake make \
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev \
  googletest \
  wine wine64 \
  xvfb xauth xdotool
