#!/usr/bin/env bash
# Instructions of whole processes under callgrind: the batch import of the full-capacity
# history file alone, with --store into an empty store, and again (every record already
# there), each with its ratio to the import alone; then a 90-day report from a store holding
# ten years of one person's history against the same report from one import of those 90 days.
# Usage: callgrind_store.sh <build folder>
#   (needs vessilo-import, vessilo, hxf-capacity-file, store-command, store-bench-files)
set -eu
build=$(cd "$1" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/../import/callgrind_batch.sh"
cp "$build/bin/store-command" "$work/bin/"
"$build/bin/hxf-capacity-file" "$work/capacity.hxf"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b / a }'; }

plain=$(callgrind_count plain HELVOR5 1 "$work/capacity.hxf")
empty=$(callgrind_count empty --store "$work/s.sqlite" HELVOR5 2 "$work/capacity.hxf")
again=$(callgrind_count again --store "$work/s.sqlite" HELVOR5 3 "$work/capacity.hxf")
echo "batch import of the full-capacity file:  $plain instructions"
echo "  with --store, an empty store:          $empty ($(ratio "$plain" "$empty") x the import alone)"
echo "  with --store, all already there:       $again ($(ratio "$plain" "$again") x the import alone)"

# Ten years, a file a year, added without callgrind; then the two reports under it.
"$build/bin/store-bench-files" "$work"
for year in 0 1 2 3 4 5 6 7 8 9; do
  "$work/bin/vessilo-import" --no-host-file --store "$work/ten.sqlite" HELVOR5 1 "$work/year-$year.hxf" \
      >/dev/null 2>&1
done
single=$(callgrind_count report-import --no-host-file --days 90 --report "$work/r1.html" HELVOR5 1 "$work/last-90.hxf")
valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.report-store" \
    "$work/bin/store-command" report --store "$work/ten.sqlite" --days 90 --report "$work/r2.html" \
    >/dev/null 2>"$work/log.report-store" || { cat "$work/log.report-store" >&2; exit 1; }
stored=$(grep -m1 '^summary:' "$work/callgrind.report-store" | awk '{print $2}')
echo "90-day report from one import of the 90 days: $single instructions"
echo "the same from a ten-year store:               $stored ($(ratio "$single" "$stored") x)"
