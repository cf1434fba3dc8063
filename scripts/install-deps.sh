#!/usr/bin/env bash
# Installs what building and testing need, from Debian's archive. Safe to run again.
set -euo pipefail
exec bash "$(dirname "$0")/install-packages.sh" install-deps \
  build-essential cmake pkg-config git \
  lintian unzip \
  libgtest-dev libgmock-dev googletest libbenchmark-dev \
  clang libclang-rt-14-dev \
  libfltk1.3-dev libpng-dev zlib1g-dev \
  xvfb xauth xdotool x11-apps imagemagick fonts-liberation \
  libsqlite3-dev \
  tzdata python3 python3-jsonschema \
  chromium poppler-utils
