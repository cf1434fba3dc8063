#!/usr/bin/env bash
# Values through the batch importer as a process, on built files: the exit status does not
# depend on the outputs asked for, a reading without a value is a problem and not an unread
# record, settings without a dated record carry no time, percent rates keep the rate in
# force, and a clock set back, forward or silently moved is shown with its shift.
# Usage: values_cli_test.sh <vessilo-import> <open-data-samples> <schema> <check_export.py>
set -u

batch=$1
samples=$2
schema=$3
check=$4

source "$(dirname "${BASH_SOURCE[0]}")/../equipment/host_prefix.sh"
mkdir -p "$work/files"
write_registry "$work/import"
export SOURCE_DATE_EPOCH=1767225600
"$samples" "$work/files" || { echo "FAIL: no sample files"; exit 1; }
files=$work/files

# The status of a run with the given outputs (the host import file left out where any is given).
status_of() {
    local file=$1
    shift
    local hostFile=(--no-host-file)
    [ $# -eq 0 ] && hostFile=()  # the host import file alone
    "$batch" "${hostFile[@]}" "$@" HELVOR5 1 "$files/$file.hxf" >/dev/null 2>"$work/stderr"
    echo $?
}

# Same status whatever the outputs: 0 for a file read whole, 3 for one with damaged records.
for case in "value-missing 0" "settings-only 0" "clock-set 0" "random-2 3"; do
    set -- $case
    for outputs in "" "--json $work/s.json" "--csv $work/s-csv" "--report $work/s.html"; do
        # shellcheck disable=SC2086
        got=$(status_of "$1" $outputs)
        [ "$got" = "$2" ] || fail "$1 with '${outputs:-no export}': status $got, expected $2: $(cat "$work/stderr")"
    done
done

# A reading stored without a value: read, and listed with its reason.
"$batch" --no-host-file --json "$work/missing.json" HELVOR5 1 "$files/value-missing.hxf" 2>"$work/stderr"
grep -q "not read" "$work/stderr" && fail "a reading without a value was called unread"
grep -q '"record":7,"reason":"glucose reading without a value (---)"' "$work/missing.json" ||
    fail "the reading without a value is not among the problems"

# Settings with no dated record: no made-up date, with or without a zone; the schema agrees.
exports=()
for zone in nozone zone; do
    zoneOption=()
    [ "$zone" = zone ] && zoneOption=(--utc-offset +01:00)
    for file in settings-only clock-set value-missing; do
        out=$work/$file-$zone
        "$batch" --no-host-file "${zoneOption[@]}" --json "$out.json" --csv "$out" HELVOR5 1 \
            "$files/$file.hxf" 2>/dev/null || fail "$file $zone export"
        exports+=("$out.json" "$out" "$zone")
    done
    settings=$(grep '"type":"pumpSettings"' "$work/settings-only-$zone.json")
    [ -n "$settings" ] || fail "settings-only $zone: no settings record"
    echo "$settings" | grep -q '"deviceTime"\|"time"\|"timezoneOffset"' &&
        fail "settings-only $zone: a time was made up: ${settings:0:160}"
done
python3 "$check" "$schema" "${exports[@]}" >"$work/checked" || { cat "$work/checked"; fail "schema"; }

# The clock: set back an hour at 11:00, forward two hours at 10:45 (new clock), then moved
# half an hour with no record. Durations by the running clock; each change with its shift.
json=$work/clock-set-nozone.json
expect() {  # what, text
    grep -qF "$2" "$json" || fail "$1: no $2"
}
expect "first rate" '"origin":{"log":"history","record":0},"deliveryType":"scheduled","rate":1,"duration":1800000}'
expect "percent rate" '"deliveryType":"temp","rate":0.75,"percent":0.5,"duration":3600000'
expect "rate after the clock was set back" '"record":3},"deliveryType":"scheduled","rate":1.2,"duration":3600000}'
expect "set back" '"subType":"timeChange","from":"2026-03-10T11:00:00","to":"2026-03-10T10:00:00","shift":-3600000}'
expect "set forward" '"subType":"timeChange","from":"2026-03-10T10:45:00","to":"2026-03-10T12:45:00","shift":7200000}'
expect "silent move" '"record":6,"reason":"the device clock moved by +0:30:00 after history record 5'
grep -q '"zoneShift":false' "$work/clock-set-zone.json" || fail "a fixed offset said nothing of the shift"
grep -q '"deviceId":"[A-Za-z0-9-]*"' "$json" || fail "deviceId with characters other than letters, digits and dashes"

# The report notes each change of the clock.
"$batch" --no-host-file --report "$work/clock.html" HELVOR5 1 "$files/clock-set.hxf" 2>/dev/null ||
    fail "clock-set report"
# Three changes: each on page one and on its day.
[ "$(grep -o 'class="note clock-change"' "$work/clock.html" | wc -l)" -eq 6 ] ||
    fail "the report does not note each clock change twice"
grep -q 'moved, with no record of a change, by +0:30:00' "$work/clock.html" ||
    fail "the report does not say which change no record explains"
grep -q 'id="clock-changes"' "$work/clock.html" || fail "page one does not note the clock changes"

finish
