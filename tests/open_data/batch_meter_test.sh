#!/usr/bin/env bash
# The batch importer reads a serial meter (the simulator on a pseudo-terminal): the host
# import file, the exports with every reading, the port search, and a meter that hangs up
# part-way (what was read is kept, the count of the rest is told, status 3).
# Usage: batch_meter_test.sh <vessilo-import> <meter_simulator> <schema> <check_export.py>
set -u

batch=$1
simulator=$2
schema=$3
check=$4

source "$(dirname "${BASH_SOURCE[0]}")/../equipment/host_prefix.sh"
meter=
trap '[ -n "$meter" ] && kill "$meter" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/bin"
cp "$batch" "$work/bin/vessilo-import"
write_registry "$work/import"

# Starts the simulator on COM<n> with the given switches and waits until it answers.
start_meter() {
    local com=$1
    shift
    "$simulator" --prefix "$work/prefix" --com "$com" --lifetime 60 "$@" >"$work/meter.out" 2>/dev/null &
    meter=$!
    for _ in $(seq 100); do
        grep -q '^ready' "$work/meter.out" && return 0
        sleep 0.05
    done
    fail "the simulator did not start"
}
stop_meter() {
    kill "$meter" 2>/dev/null
    wait "$meter" 2>/dev/null
    meter=
    rm -f "$work/prefix/dosdevices"/com*
}

start_meter 3 --count 20 --glucose 95,5,700 --marks -,CTRL,DEL+TEMP
"$work/bin/vessilo-import" --device 148 --port 3 --json "$work/m.json" --csv "$work/m" HELVOR5 4 \
    >"$work/out.txt" 2>"$work/err.txt"
status=$?
[ "$status" -eq 0 ] || fail "meter on COM3: status $status: $(cat "$work/err.txt")"
[ "$(head -n 1 "$work/out.txt")" = "$(ls "$work/import"/*.00004 2>/dev/null)" ] ||
    fail "meter: the host import file is not the first result line: $(cat "$work/out.txt")"
grep -q "records from COM3" "$work/err.txt" || fail "meter: no progress: $(cat "$work/err.txt")"
python3 "$check" "$schema" "$work/m.json" "$work/m" nozone >/dev/null || fail "meter export invalid"
python3 - "$work/m.json" <<'PY' || fail "meter readings in the JSON"
import json, sys
d = json.load(open(sys.argv[1]))
readings = [x for x in d["data"] if x["type"] == "smbg"]
assert d["source"]["kind"] == "blood-glucose-meter" and d["source"]["port"] == "COM3", d["source"]
assert len(readings) == 20, len(readings)
low = [x for x in readings if x.get("annotations", [{}])[0].get("value") == "low"]
high = [x for x in readings if x.get("annotations", [{}])[0].get("value") == "high"]
assert low and high and all(x["value"] == 5 for x in low) and all(x["value"] == 700 for x in high)
assert any(x.get("controlSolution") for x in readings) and any(x.get("deleted") for x in readings)
assert not d["problems"]
PY
stop_meter

# The port search finds the meter on another port without --port.
start_meter 7 --count 3
"$work/bin/vessilo-import" --device 123 --no-host-file --json - HELVOR5 5 >"$work/s.json" 2>"$work/err.txt" ||
    fail "port search: $(cat "$work/err.txt")"
grep -q '"port":"COM7"' "$work/s.json" || fail "port search: not COM7"
stop_meter

# A meter that hangs up after 8 of 20 readings.
start_meter 3 --count 20 --disconnect-after 8
"$work/bin/vessilo-import" --device 148 --port 3 --json "$work/p.json" HELVOR5 6 >"$work/out.txt" 2>"$work/err.txt"
status=$?
[ "$status" -eq 3 ] || fail "hang-up: status $status: $(cat "$work/err.txt")"
grep -q "12 of 20 readings were not read" "$work/err.txt" || fail "hang-up: no count: $(cat "$work/err.txt")"
[ -s "$work/out.txt" ] || fail "hang-up: what was read was not written"
python3 - "$work/p.json" <<'PY' || fail "hang-up: JSON"
import json, sys
d = json.load(open(sys.argv[1]))
assert len([x for x in d["data"] if x["type"] == "smbg"]) == 8
assert [p["record"] for p in d["problems"]] == list(range(9, 21)), d["problems"]
PY
stop_meter

# No meter at all.
"$work/bin/vessilo-import" --device 148 --port 9 HELVOR5 7 >"$work/out.txt" 2>"$work/err.txt"
[ $? -eq 1 ] || fail "no meter: status"
grep -q "no meter answered on COM9" "$work/err.txt" || fail "no meter: $(cat "$work/err.txt")"

finish
