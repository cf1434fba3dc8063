#!/usr/bin/env bash
# vessilo-import --store through the real program and a meter on a pseudo-terminal (the
# simulator): a meter read again adds nothing, read later with more readings adds exactly
# those (equal readings in one minute counted), and the store then exports exactly the
# meter's readings; the controller beside it on one store.
# Usage: store_import_test.sh <vessilo-import> <meter_simulator> <store-command> <hxf-build-demo>
set -u
batch=$1 simulator=$2 command=$3 demo=$4
source "$(dirname "${BASH_SOURCE[0]}")/../equipment/host_prefix.sh"
meter=
trap '[ -n "$meter" ] && kill "$meter" 2>/dev/null; rm -rf "$work"' EXIT
store=$work/store.sqlite

read_meter() {  # READINGS-FILE: the meter's memory on COM3, read once into the store
  "$simulator" --prefix "$work/prefix" --com 3 --lifetime 60 --readings "$1" >"$work/meter.out" 2>/dev/null &
  meter=$!
  # A loaded machine may take a while to start the simulator: wait for it, up to 30 s.
  for _ in $(seq 600); do grep -qs '^ready' "$work/meter.out" && break; sleep 0.05; done
  grep -qs '^ready' "$work/meter.out" || fail "the meter simulator did not start"
  "$batch" --device 148 --port 3 --no-host-file --store "$store" HELVOR5 1 >/dev/null 2>"$work/err.txt" ||
    fail "meter import: $(cat "$work/err.txt")"
  kill "$meter" 2>/dev/null; wait "$meter" 2>/dev/null; meter=
  rm -f "$work/prefix/dosdevices"/com*
  grep -o 'added to the store.*' "$work/err.txt"
}

# Three equal readings in one minute: three readings.
cat >"$work/first.txt" <<'R'
2026-03-01 07:30 112
2026-03-01 12:05 140
2026-03-01 12:05 140
2026-03-01 12:05 140
2026-03-01 18:45 98 CTRL
R
{ cat "$work/first.txt"; echo "2026-03-01 12:05 140"; echo "2026-03-02 07:10 101"; } >"$work/later.txt"

said=$(read_meter "$work/first.txt")
[[ "$said" == *": 5 new, 0 already there"* ]] || fail "first meter import: $said"
said=$(read_meter "$work/first.txt")
[[ "$said" == *": 0 new, 5 already there"* ]] || fail "meter read again: $said"
said=$(read_meter "$work/later.txt")
[[ "$said" == *": 2 new, 5 already there"* ]] || fail "meter read later: $said"

"$demo" "$work/week.hxf" >/dev/null
"$batch" --no-host-file --store "$store" HELVOR5 1 "$work/week.hxf" >/dev/null 2>&1 || fail "controller import"
"$command" store check --store "$store" >/dev/null || fail "store check"
"$command" store info --store "$store" >"$work/info.txt" || fail "store info"
grep -q "blood-glucose-meter.*7 records" "$work/info.txt" || fail "meter in info: $(cat "$work/info.txt")"
grep -q "insulin-pump-controller" "$work/info.txt" || fail "controller in info"
grep -q "^imports: 4" "$work/info.txt" || fail "imports in info"

# The meter's readings as the meter holds them: exactly the later file's, as a multiset.
meter_id=$(awk '/blood-glucose-meter/ { sub(":", "", $1); print $1 }' "$work/info.txt")
"$command" export --store "$store" --device "$meter_id" --json "$work/meter.json" >/dev/null || fail "export"
python3 - "$work/meter.json" "$work/later.txt" <<'PY' || fail "the store's meter readings"
import json, sys
data = json.load(open(sys.argv[1]))["data"]
held = sorted((d["deviceTime"][:16].replace("T", " "), d["value"], bool(d.get("controlSolution"))) for d in data)
want = sorted((l.split()[0] + " " + l.split()[1], int(l.split()[2]), "CTRL" in l) for l in open(sys.argv[2]) if l.strip())
assert held == want, (held, want)
PY
# A store that cannot take the import after the other outputs were written: status 4 (some
# files written, then a step failed), never 1, which says nothing was written.
"$batch" --no-host-file --store "$work/no-such-folder/s.sqlite" --json "$work/week.json" HELVOR5 1 "$work/week.hxf" \
    >/dev/null 2>"$work/err.txt"
status=$?
[[ $status == 4 && -s "$work/week.json" ]] || fail "store failing after the JSON: status $status"
grep -q "the other outputs were written (exit status 4)" "$work/err.txt" || fail "message: $(cat "$work/err.txt")"
"$batch" --no-host-file --store "$work/no-such-folder/s.sqlite" HELVOR5 1 "$work/week.hxf" \
    >/dev/null 2>"$work/err.txt"
status=$?
[[ $status == 1 ]] || fail "store failing alone: status $status"
grep -q "nothing was written" "$work/err.txt" || fail "message: $(cat "$work/err.txt")"
finish
