#!/usr/bin/env bash
# Instructions of the whole batch import (process start to exit) under callgrind, for the
# full-capacity history file and for a quarter of it.
# Usage: callgrind_import.sh <build folder>   (needs vessilo-import, vessilo, hxf-capacity-file)
set -eu
build=$(cd "$1" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/callgrind_batch.sh"
for divisor in 1 4; do
    "$build/bin/hxf-capacity-file" "$work/capacity-$divisor.hxf" "$divisor"
    total=$(callgrind_count "$divisor" HELVOR5 "$divisor" "$work/capacity-$divisor.hxf")
    library=$(callgrind_annotate --inclusive=yes "$work/callgrind.$divisor" 2>/dev/null |
        grep -m1 'GetNextRecord' | awk '{gsub(",","",$1); print $1}')
    echo "1/$divisor of the capacity: $total instructions in all, ${library:-?} in GetNextRecord"
done
