#!/usr/bin/env bash
# The open-data exports of the batch importer as a process: valid JSON and CSV for many built
# files, UTC times around the changes of the clocks, the same bytes for the same input, and
# a failed export that leaves nothing behind.
# Usage: open_data_cli_test.sh <vessilo-import> <open-data-samples> <hxf-build-demo> <schema> <check_export.py>
set -u

batch=$1
samples=$2
demo=$3
schema=$4
check=$5

source "$(dirname "${BASH_SOURCE[0]}")/../equipment/host_prefix.sh"
mkdir -p "$work/files"
write_registry "$work/import"
export SOURCE_DATE_EPOCH=1767225600
"$samples" "$work/files" || { echo "FAIL: no sample files"; exit 1; }
"$demo" "$work/files/week.hxf" >/dev/null || { echo "FAIL: no demo file"; exit 1; }

# Every file: status 0, or 3 where damaged records were listed as problems.
exports=()
for file in "$work"/files/*.hxf; do
    name=$(basename "$file" .hxf)
    for zone in nozone zone; do
        out=$work/out-$name-$zone
        zoneOption=()
        [ "$zone" = zone ] && zoneOption=(--utc-offset -05:30)
        "$batch" --no-host-file "${zoneOption[@]}" --json "$out.json" --csv "$out" HELVOR5 1 "$file" \
            >"$work/stdout" 2>"$work/stderr"
        status=$?
        if [ "$status" -ne 0 ] && [ "$status" -ne 3 ]; then
            fail "$name $zone: status $status: $(cat "$work/stderr")"
            continue
        fi
        if [ "$status" -eq 3 ]; then
            grep -q "records were not read" "$work/stderr" || fail "$name: status 3 without the count"
            grep -q '"reason"' "$out.json" || fail "$name: status 3 without problems in the JSON"
        fi
        exports+=("$out.json" "$out" "$zone")
    done
done
python3 "$check" "$schema" "${exports[@]}" >"$work/checked" || { cat "$work/checked"; fail "exports"; }
[ "$(grep -c '^ok ' "$work/checked")" -eq $((${#exports[@]} / 3)) ] || fail "not every export was checked"

# The same input gives the same bytes.
"$batch" --no-host-file --json "$work/again.json" HELVOR5 1 "$work/files/random-4.hxf" 2>/dev/null
cmp -s "$work/again.json" "$work/out-random-4-nozone.json" || fail "two exports of one file differ"

# A zone with daylight saving: the skipped hour lands after the change, the repeated hour at
# its first occurrence; a fixed offset shifts every reading alike.
"$batch" --no-host-file --timezone Europe/Berlin --json - HELVOR5 1 "$work/files/clock-changes.hxf" \
    >"$work/berlin.json" 2>/dev/null || fail "Europe/Berlin export"
"$batch" --no-host-file --utc-offset=+01:00 --json - HELVOR5 1 "$work/files/clock-changes.hxf" \
    >"$work/fixed.json" 2>/dev/null || fail "fixed-offset export"
# "local": this system's zone (here set through TZ), recorded by its name.
TZ=Europe/Berlin "$batch" --no-host-file --timezone local --json - HELVOR5 1 "$work/files/clock-changes.hxf" \
    >"$work/local.json" 2>/dev/null || fail "local zone export"
grep -q '"timezone":{"name":"Europe/Berlin"}' "$work/local.json" || fail "local zone not named"
[ "$(grep -v exportedAt "$work/local.json")" = "$(grep -v exportedAt "$work/berlin.json")" ] ||
    fail "the local zone Europe/Berlin differs from the named zone"
python3 - "$work/berlin.json" "$work/fixed.json" <<'PY' || fail "times around the changes of the clocks"
import json, sys
berlin = {d["deviceTime"]: (d["time"], d["timezoneOffset"]) for d in json.load(open(sys.argv[1]))["data"] if d["type"] == "smbg"}
fixed = {d["deviceTime"]: (d["time"], d["timezoneOffset"]) for d in json.load(open(sys.argv[2]))["data"] if d["type"] == "smbg"}
expected = {
    "2025-03-29T02:30:00": ("2025-03-29T01:30:00.000Z", 60),
    "2025-03-30T01:30:00": ("2025-03-30T00:30:00.000Z", 60),
    "2025-03-30T02:30:00": ("2025-03-30T01:30:00.000Z", 120),
    "2025-03-30T03:30:00": ("2025-03-30T01:30:00.000Z", 120),
    "2025-10-26T01:30:00": ("2025-10-25T23:30:00.000Z", 120),
    "2025-10-26T02:30:00": ("2025-10-26T00:30:00.000Z", 120),
    "2025-10-26T03:30:00": ("2025-10-26T02:30:00.000Z", 60),
}
bad = [(k, berlin.get(k), v) for k, v in expected.items() if berlin.get(k) != v]
bad += [(k, v) for k, v in fixed.items() if v[1] != 60]
if fixed["2025-10-26T02:30:00"][0] != "2025-10-26T01:30:00.000Z": bad.append(fixed["2025-10-26T02:30:00"])
print(bad) if bad else None
sys.exit(1 if bad else 0)
PY

# Failed exports: status 1, a message naming the target and the reason, nothing left
# behind: no CSV folder, no host import file, no temporary file. The last case fails while
# the JSON is being written (a file size limit of 8 kB), after the CSV files were written.
rm -f "$work/import"/*
touch "$work/not-a-folder"
cases=(
    "--json $work/missing/out.json --csv $work/csv-a|$work/missing|No such file or directory|$work/csv-a"
    "--csv $work/not-a-folder --json $work/b.json|$work/not-a-folder exists and is not a folder||$work/b.json"
    "--json $work/files|$work/files is a folder||"
    "--csv $work/csv-c --json $work/c.json|$work/c.json|File too large|$work/csv-c|8"
)
for case in "${cases[@]}"; do
    IFS='|' read -r options target reason leftover limit <<<"$case"
    # shellcheck disable=SC2086
    (
        [ -z "$limit" ] || { ulimit -f "$limit" && trap '' XFSZ; }
        exec "$batch" $options HELVOR5 2 "$work/files/week.hxf"
    ) >"$work/stdout" 2>"$work/stderr"
    status=$?
    [ "$status" -eq 1 ] || fail "$options: status $status"
    grep -qF "$target" "$work/stderr" || fail "$options: message does not name $target: $(cat "$work/stderr")"
    [ -z "$reason" ] || grep -qF "$reason" "$work/stderr" || fail "$options: no reason: $(cat "$work/stderr")"
    [ -z "$leftover" ] || [ ! -e "$leftover" ] || fail "$options: $leftover was left behind"
    [ -z "$(ls -A "$work/import")" ] || fail "$options: a host import file was written"
    [ -s "$work/stdout" ] && fail "$options: printed a result"
    find "$work" -maxdepth 2 -name '.*.??????' | grep -q . && fail "$options: a temporary file was left"
done

# JSON on a standard output that takes nothing: status 1 and the reason, never success.
"$batch" --no-host-file --json - HELVOR5 2 "$work/files/week.hxf" >/dev/full 2>"$work/stderr"
status=$?
[ "$status" -eq 1 ] || fail "--json - on a full output: status $status"
grep -qF "write the JSON to standard output: No space left on device" "$work/stderr" ||
    fail "--json - on a full output: $(cat "$work/stderr")"

# Without a host import file the exports are the result lines.
"$batch" --no-host-file --json "$work/only.json" --csv "$work/only" HELVOR5 2 "$work/files/week.hxf" \
    >"$work/stdout" 2>/dev/null || fail "exports only"
[ "$(cat "$work/stdout")" = "$work/only
$work/only.json" ] || fail "exports only: printed $(cat "$work/stdout")"

finish
