#!/usr/bin/env bash
# The main job on a demo: installs what it needs, builds, prepares a demo prefix in build/demo-prefix (a host
# installation and its import folder named in registry.reg, the controller's drive E: and
# the demo history file), starts the wizard on the file and prints the host import file it
# leaves in the import folder. Without a display it says so and runs the batch importer
# vessilo-import on the same file instead. Then it exports the file as open data (JSON and
# CSV) and shows a few lines of each, and writes its report (one HTML page).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

if [[ "${1:-}" != "--no-deps" ]]; then
  scripts/install-deps.sh
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# What the demo needs: the library, the wizard (when the window toolkit was found), the
# batch importer and the HXF builder's demo program.
targets=(vessilo vessilo-import vessilo-front-door hxf-build-demo)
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
# The same history as open data: one JSON document and a folder of CSV files; and the report.
open_data="$root/build/demo-open-data"
rm -rf "$open_data"
mkdir -p "$open_data"
build/bin/vessilo-import --no-host-file --timezone Europe/Berlin \
  --json "$open_data/week.json" --csv "$open_data/week" --report "$open_data/report.html" \
  HELVOR5 "$file_number" \
  "$prefix/controller/week.hxf" >/dev/null 2>"$open_data/messages.txt" ||
  { cat "$open_data/messages.txt"; exit 1; }
# The report again, in Dutch and in mmol/L.
build/bin/vessilo-import --no-host-file --language nl --units mmol/L --days 7 \
  --report "$open_data/report-nl-mmol.html" HELVOR5 "$file_number" "$prefix/controller/week.hxf" \
  >/dev/null 2>>"$open_data/messages.txt" || { cat "$open_data/messages.txt"; exit 1; }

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
echo "Open data (docs/open-data.md): $open_data/week.json, first records:"
echo
sed -n '1,10p' "$open_data/week.json" | cut -c1-160
echo "..."
echo
echo "CSV files in $open_data/week/: $(cd "$open_data/week" && ls | tr '\n' ' ')"
echo "glucose.csv:"
head -n 4 "$open_data/week/glucose.csv" | tr -d '\r'
echo "basal.csv:"
head -n 4 "$open_data/week/basal.csv" | tr -d '\r'
echo
echo "Report (docs/report.md): $open_data/report.html; open it in any browser, for example"
echo "  xdg-open $open_data/report.html"
echo "The same week in Dutch and mmol/L (--language nl --units mmol/L): $open_data/report-nl-mmol.html"

# A person's own front door: no host, no prefix, one command.
front_door="$root/build/demo-front-door"
rm -rf "$front_door"
mkdir -p "$front_door"
cp "$prefix/controller/week.hxf" "$front_door/"
echo
echo "Without the host (README, \"Without the host\"): in $front_door"
echo "  \$ vessilo read week.hxf"
(cd "$front_door" && env -u VESSILO_PREFIX "$root/build/bin/vessilo" read week.hxf) ||
  { echo "vessilo read failed"; exit 1; }
echo "  (vessilo read --meter finds a meter on /dev/ttyUSB*; vessilo ports says why a port cannot be used)"

# The store (docs/store.md): the same week added twice, the second time nothing is new.
store="$open_data/store.sqlite"
rm -f "$store" "$store-wal" "$store-shm"
echo
echo "Store (docs/store.md): the demo week added to $store twice (vessilo read week.hxf --store FILE):"
for round in 1 2; do
  build/bin/vessilo read "$prefix/controller/week.hxf" --store "$store" 2>&1 >/dev/null |
    grep 'added to the store' | sed 's/^/  /'
done
build/bin/vessilo store info --store "$store" | sed 's/^/  /'
build/bin/vessilo report --store "$store" --days 3 --report "$open_data/last-3-days.html" >/dev/null
echo "  its last three days as a report: $open_data/last-3-days.html"
