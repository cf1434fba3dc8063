#!/usr/bin/env bash
# Instructions of the whole batch import (process start to exit) of the full-capacity
# history file under callgrind, without and with the open-data exports (JSON and CSV, a
# time zone), what the exports add, and the stages of the run with the exports.
# Usage: callgrind_open_data.sh <build folder>   (needs vessilo-import, vessilo, hxf-capacity-file)
set -eu
build=$(cd "$1" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/../import/callgrind_batch.sh"
"$build/bin/hxf-capacity-file" "$work/capacity.hxf"
plain=$(callgrind_count plain HELVOR5 1 "$work/capacity.hxf")
exported=$(callgrind_count exported --json "$work/out.json" --csv "$work/csv" --timezone Europe/Berlin \
    HELVOR5 2 "$work/capacity.hxf")
echo "batch import:             $plain instructions"
echo "with JSON, CSV and a zone: $exported instructions"
awk -v a="$plain" -v b="$exported" 'BEGIN { printf "the exports add %.1f %%\n", 100 * (b - a) / a }'

# The stages of the exported run, instructions including what each calls.
stage() {
    callgrind_annotate --inclusive=yes --auto=no --threshold=100 "$work/callgrind.exported" \
        2>/dev/null | grep -m1 -E "$2" | awk -v name="$1" '{gsub(",", "", $1); printf "  %-34s %s\n", name, $1}'
}
echo "stages of the run with the exports:"
stage "typed records, line by line" 'ControllerRecordsBuilder::Add\('
stage "typed records, put in order" 'ControllerRecordsBuilder::Finish\('
stage "exports written (WriteExports)" '::WriteExports\('
stage "  zone placement" 'batch::PlaceInNamedZone\('
stage "  JSON text" 'open_data::WriteJson'
stage "  CSV texts" 'open_data::WriteCsvFiles'
