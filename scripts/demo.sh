#!/usr/bin/env bash
# The main job on a demo: installs what it needs, builds, prepares a demo prefix in build/demo-prefix (a host
# installation and its import folder named in registry.reg, the controller's drive E: and
# the demo history file), starts the wizard on the file and prints the host import file it
# leaves in the import folder. Without a display it says so and runs the batch importer
# vessilo-import on the same file instead.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

if [[ "${1:-}" != "--no-deps" ]]; then
  scripts/install-deps.sh
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# What the demo needs: the library, the wizard (when the window toolkit was found), the
# batch importer and the HXF builder's demo program.
targets=(vessilo vessilo-import hxf-build-demo)
if [[ "$(cmake --build build --target help)" == *" bg_vessilo"* ]]; then
  targets+=(bg_vessilo)
fi
cmake --build build -j"$(nproc)" --target "${targets[@]}"

prefix="$root/build/demo-prefix"
rm -rf "$prefix"
mkdir -p "$prefix/dosdevices" "$prefix/host" "$prefix/import" "$prefix/controller"
ln -s "$prefix/controller" "$prefix/dosdevices/e:"
# The registry file escapes backslashes; these paths have none.
cat >"$prefix/registry.reg" <<REG
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\\software\\norvantis\\helvor5]
"path"="$prefix/host"
"importdir"="$prefix/import"
REG
build/bin/hxf-build-demo "$prefix/controller/week.hxf"
export VESSILO_PREFIX="$prefix"

file_number=1
if [[ -n "${DISPLAY:-}" && -x build/bin/bg_vessilo ]]; then
  echo "Starting the wizard for the history file $prefix/controller/week.hxf (device 1000)."
  echo "Press Next through the pages; Finish ends it."
  build/bin/bg_vessilo "HELVOR5|$file_number|x|1000|x|$prefix/controller/week.hxf"
else
  if [[ -z "${DISPLAY:-}" ]]; then
    echo "No display (DISPLAY is not set): running the batch importer vessilo-import instead."
  else
    echo "The wizard bg_vessilo was not built: running the batch importer vessilo-import instead."
  fi
  build/bin/vessilo-import HELVOR5 "$file_number" "$prefix/controller/week.hxf"
fi

written=$(ls -t "$prefix/import" | head -n 1 || true)
if [[ -z "$written" ]]; then
  echo "No host import file was written into $prefix/import."
  exit 1
fi
echo
echo "Host import file $prefix/import/$written:"
echo
# Windows-1252 with CR LF line ends; shown as UTF-8 text.
iconv -f WINDOWS-1252 -t UTF-8 "$prefix/import/$written" | tr -d '\r'
echo

# The report of the same history: one HTML page that any browser opens offline.
build/bin/vessilo-import --no-host-file --report "$prefix/report.html" HELVOR5 "$file_number" \
  "$prefix/controller/week.hxf" >/dev/null
echo "Report: $prefix/report.html (open it in any browser: xdg-open $prefix/report.html)"
