#!/usr/bin/env bash
# The host import file alone, for two builds: the full-capacity file and many seeded random
# histories, each with no zone, a named zone and a fixed offset and with every export asked
# for, reduced to one checksum line per run (the import's date and time lines left out).
# Prints the runs whose host import files differ and exits 1 if any do:
#   compare_host_files.sh <build folder A> <build folder B> <first seed> <count>
set -eu
first=$3
count=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/prefix" "$work/import"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\software\\norvantis\\helvor5]\r\n"importdir"="%s"\r\n' \
    "$work/import" >"$work/prefix/registry.reg"
export VESSILO_PREFIX=$work/prefix SOURCE_DATE_EPOCH=1700000000 LANG=C.UTF-8
sums() {  # build folder, name for its statuses
    local build tag=$2
    build=$(cd "$1" && pwd)
    run() {  # name, zone options...
        local name=$1 status=0 sum
        shift
        rm -rf "$work"/import/* "$work/out"
        mkdir -p "$work/out"
        "$build/bin/vessilo-import" --json "$work/out/j.json" --csv "$work/out/csv" \
            --report "$work/out/r.html" "$@" HELVOR5 1 "$work/h.hxf" >/dev/null 2>&1 || status=$?
        sum=$(cat "$work"/import/* 2>/dev/null | grep -av '^\(Date\|Time\) of Import=' | md5sum)
        echo "$name ${sum%% *} $(ls "$work/import" | wc -l)"
        echo "$name $status" >>"$work/status-$tag"
    }
    modes() {
        run "$1-none"
        run "$1-zone" --timezone Europe/Berlin
        run "$1-offset" --utc-offset +05:30
    }
    "$build/bin/hxf-capacity-file" "$work/h.hxf"
    modes capacity
    for ((seed = first; seed < first + count; ++seed)); do
        "$build/bin/hxf-capacity-file" "$work/h.hxf" "seed:$seed"
        modes "seed$seed"
    done
}
sums "$1" a >"$work/a"
sums "$2" b >"$work/b"
echo "$(wc -l <"$work/a") runs; exit statuses that differ (not compared):"
diff "$work/status-a" "$work/status-b" | grep '^[<>]' || echo "none"
echo "host import files that differ:"
diff "$work/a" "$work/b" && echo "none"
