#!/usr/bin/env bash
# Instructions of the whole batch import (process start to exit) of the full-capacity
# history file under callgrind, without and with the open-data exports (JSON and CSV, a
# time zone), and what the exports add.
# Usage: callgrind_open_data.sh <build folder>   (needs vessilo-import, vessilo, hxf-capacity-file)
set -eu
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/prefix" "$work/import" "$work/bin"
cp "$build/bin/vessilo-import" "$work/bin/"
cp "$(find "$build" -name 'libvessilo.so' | head -1)" "$work/bin/"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\software\\norvantis\\helvor5]\r\n"importdir"="%s"\r\n' \
    "$work/import" >"$work/prefix/registry.reg"
export VESSILO_PREFIX=$work/prefix
"$build/bin/hxf-capacity-file" "$work/capacity.hxf"
count() {
    local name=$1
    shift
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.$name" \
        "$work/bin/vessilo-import" "$@" >/dev/null 2>"$work/log.$name" || { cat "$work/log.$name"; exit 1; }
    grep -m1 '^summary:' "$work/callgrind.$name" | awk '{print $2}'
}
plain=$(count plain HELVOR5 1 "$work/capacity.hxf")
exported=$(count exported --json "$work/out.json" --csv "$work/csv" --timezone Europe/Berlin \
    HELVOR5 2 "$work/capacity.hxf")
echo "batch import:             $plain instructions"
echo "with JSON, CSV and a zone: $exported instructions"
awk -v a="$plain" -v b="$exported" 'BEGIN { printf "the exports add %.1f %%\n", 100 * (b - a) / a }'
