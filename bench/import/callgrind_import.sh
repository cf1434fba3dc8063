#!/usr/bin/env bash
# Instructions of the whole batch import (process start to exit) under callgrind, for the
# full-capacity history file and for a quarter of it.
# Usage: callgrind_import.sh <build folder>   (needs vessilo-import, vessilo, hxf-capacity-file)
set -eu
build=$(cd "$1" && pwd)
work=$(mktemp -d)
[ -n "${KEEP_CALLGRIND:-}" ] && echo "keeping $work"
trap '[ -n "${KEEP_CALLGRIND:-}" ] || rm -rf "$work"' EXIT
mkdir -p "$work/prefix" "$work/import" "$work/bin"
cp "$build/bin/vessilo-import" "$work/bin/"
cp "$(find "$build" -name 'libvessilo.so' | head -1)" "$work/bin/"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\software\\norvantis\\helvor5]\r\n"importdir"="%s"\r\n' \
    "$work/import" >"$work/prefix/registry.reg"
export VESSILO_PREFIX=$work/prefix
for divisor in 1 4; do
    "$build/bin/hxf-capacity-file" "$work/capacity-$divisor.hxf" "$divisor"
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.$divisor" \
        "$work/bin/vessilo-import" HELVOR5 "$divisor" "$work/capacity-$divisor.hxf" \
        >/dev/null 2>"$work/log.$divisor" || { cat "$work/log.$divisor"; exit 1; }
    total=$(grep -m1 '^summary:' "$work/callgrind.$divisor" | awk '{print $2}')
    library=$(callgrind_annotate --inclusive=yes "$work/callgrind.$divisor" 2>/dev/null |
        grep -m1 'GetNextRecord' | awk '{gsub(",","",$1); print $1}')
    echo "1/$divisor of the capacity: $total instructions in all, ${library:-?} in GetNextRecord"
done
