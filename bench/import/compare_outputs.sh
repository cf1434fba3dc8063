#!/usr/bin/env bash
# Host import files of the batch import for many seeded random histories, reduced to one
# checksum per file (the import's date and time lines left out), so two builds can be
# compared byte for byte: compare_outputs.sh <build folder> <first seed> <count> >sums
set -eu
build=$(cd "$1" && pwd)
first=$2
count=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/prefix" "$work/import"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\software\\norvantis\\helvor5]\r\n"importdir"="%s"\r\n' \
    "$work/import" >"$work/prefix/registry.reg"
export VESSILO_PREFIX=$work/prefix
for ((seed = first; seed < first + count; ++seed)); do
    "$build/bin/hxf-capacity-file" "$work/h.hxf" "seed:$seed"
    rm -f "$work"/import/*
    status=0
    "$build/bin/vessilo-import" HELVOR5 1 "$work/h.hxf" >/dev/null 2>"$work/log" || status=$?
    # The temporary folder's name is left out too: it differs from run to run.
    sum=$(cat "$work"/import/* 2>/dev/null | grep -av '^\(Date\|Time\) of Import=' |
        sed "s|$work|WORK|g" | md5sum)
    log=$(sed -e "s|$work|WORK|g" -e "s|import/[0-9]*\.|import/NAME.|" "$work/log" | md5sum)
    echo "$seed $status ${sum%% *} ${log%% *}"
done
