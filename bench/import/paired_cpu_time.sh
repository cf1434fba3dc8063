#!/usr/bin/env bash
# CPU time (user + system) of the whole batch import of the full-capacity file with its JSON,
# CSV and a zone, for two builds run in turns A B A B ..., so that the load of the machine
# falls on both alike; prints each pair and the mean difference with its standard error.
# A change to a low-level trick is kept only where the difference is beyond that error.
# Usage: paired_cpu_time.sh <build A> <build B> [pairs, default 40]
set -eu
a=$(cd "$1" && pwd)
b=$(cd "$2" && pwd)
pairs=${3:-40}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/prefix" "$work/import"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\software\\norvantis\\helvor5]\r\n"importdir"="%s"\r\n' \
    "$work/import" >"$work/prefix/registry.reg"
export VESSILO_PREFIX=$work/prefix
"$a/bin/hxf-capacity-file" "$work/h.hxf"
seconds() {  # build folder: CPU seconds of one run
    rm -rf "$work"/import/* "$work/out"
    mkdir -p "$work/out"
    local TIMEFORMAT='%U %S'
    { time "$1/bin/vessilo-import" --json "$work/out/j.json" --csv "$work/out/csv" \
        --timezone Europe/Berlin HELVOR5 1 "$work/h.hxf" >/dev/null 2>&1; } 2>&1 |
        awk '{print $1 + $2}'
}
for ((i = 0; i < pairs; ++i)); do
    echo "$(seconds "$a") $(seconds "$b")"
done | awk '{ d = $2 - $1; sa += $1; sb += $2; sd += d; sdd += d * d; n++; print }
    END { m = sd / n; se = sqrt((sdd - n * m * m) / (n - 1) / n);
          printf "A %.4f s, B %.4f s, B - A %+.4f s (standard error %.4f s, %d pairs)\n",
                 sa / n, sb / n, m, se, n }'
