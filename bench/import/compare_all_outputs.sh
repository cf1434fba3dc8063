#!/usr/bin/env bash
# Every output of the batch import for the full-capacity file and many seeded random
# histories (a third of them with damaged records), each with no zone, a named zone and a
# fixed offset: the host import file, JSON, CSV folder, report page and messages, reduced
# to one line per run (status, then checksums of the host import file, of the exports and of
# the messages), so two builds can be compared byte for byte:
#   compare_all_outputs.sh <build folder> <first seed> <count> >sums
# (the import's date and time lines and the temporary folder's name are left out).
set -eu
build=$(cd "$1" && pwd)
first=$2
count=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/prefix" "$work/import"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\software\\norvantis\\helvor5]\r\n"importdir"="%s"\r\n' \
    "$work/import" >"$work/prefix/registry.reg"
export VESSILO_PREFIX=$work/prefix SOURCE_DATE_EPOCH=1700000000 LANG=C.UTF-8
run() {  # name, zone options...
    local name=$1
    shift
    rm -rf "$work"/import/* "$work/out"
    mkdir -p "$work/out"
    local status=0
    "$build/bin/vessilo-import" --json "$work/out/j.json" --csv "$work/out/csv" \
        --report "$work/out/r.html" "$@" HELVOR5 1 "$work/h.hxf" >"$work/stdout" 2>"$work/log" ||
        status=$?
    local host exports
    host=$(cat "$work"/import/* 2>/dev/null | grep -av '^\(Date\|Time\) of Import=' |
           sed "s|$work|WORK|g" | md5sum)
    exports=$( (cd "$work/out" && find . -type f | sort | xargs -r cat) | sed "s|$work|WORK|g" | md5sum)
    local log
    log=$(cat "$work/log" "$work/stdout" | sed -e "s|$work|WORK|g" -e "s|import/[0-9]*\.|import/NAME.|" | md5sum)
    echo "$name $status ${host%% *} ${exports%% *} ${log%% *}"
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
