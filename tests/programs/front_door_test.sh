#!/usr/bin/env bash
# vessilo, the front door, as a person meets it: a fresh home without any prefix, a history
# file read in one command, the meter found on a port that looks like /dev/ttyUSB0 with no
# links, and the reasons a port cannot be used (held by another program; owned by a group
# this user is not in, tried as an unprivileged user when the test runs as root).
# Usage: front_door_test.sh <vessilo> <vessilo-import> <library> <hxf-build-demo> <meter_simulator>
set -u

source "$(dirname "${BASH_SOURCE[0]}")/../equipment/host_prefix.sh"
holder=
meter=
trap '[ -n "$meter" ] && kill "$meter" 2>/dev/null; [ -n "$holder" ] && kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT

# The programs in a folder of their own: the meter's port is remembered beside them.
mkdir -p "$work/bin" "$work/home" "$work/here" "$work/dev/serial/by-id"
cp "$1" "$work/bin/vessilo"
cp "$2" "$work/bin/vessilo-import"
cp -P "$(dirname "$3")"/libvessilo.so* "$work/bin/"
"$4" "$work/here/demo.hxf" >/dev/null || fail "demo file"
simulator=$5
vessilo=$work/bin/vessilo

# A newcomer: no prefix, no settings, nothing but the home folder.
unset VESSILO_PREFIX XDG_CONFIG_HOME
export HOME=$work/home
export VESSILO_TEST_DEVICE_FOLDER=$work/dev
cd "$work/here"

"$vessilo" read demo.hxf --report r.html >out.txt 2>err.txt
status=$?
[ "$status" -eq 0 ] || fail "read FILE --report: status $status: $(cat err.txt)"
[ "$(cat out.txt)" = r.html ] || fail "read FILE --report: result line: $(cat out.txt)"
grep -q '<html' r.html || fail "read FILE --report: no report"
grep -q '^vessilo: read 81 records' err.txt || fail "read FILE: messages: $(cat err.txt)"
[ ! -e "$HOME/.vessilo" ] || fail "the front door made a prefix"

# Without an output: a report named after the device and the day, never over an earlier one.
day=$(date +%Y-%m-%d)
"$vessilo" read demo.hxf >first.txt 2>err.txt || fail "read FILE alone: $(cat err.txt)"
"$vessilo" read demo.hxf >second.txt 2>/dev/null || fail "read FILE alone, again"
[ "$(cat first.txt)" = "$work/here/nuvaro-Vessilo-$day.html" ] || fail "default report: $(cat first.txt)"
[ "$(cat second.txt)" = "$work/here/nuvaro-Vessilo-$day-2.html" ] || fail "second report: $(cat second.txt)"
[ -s "$(cat first.txt)" ] && [ -s "$(cat second.txt)" ] || fail "default reports not written"
grep -q "xdg-open $work/here/nuvaro-Vessilo-$day.html" err.txt || fail "no hint how to open it"

# The person's own store: made private in the data folder, the same file twice adds nothing
# new, and a report over a period comes out of it.
"$vessilo" read demo.hxf --store >/dev/null 2>err.txt || fail "read --store: $(cat err.txt)"
"$vessilo" read demo.hxf --store >/dev/null 2>err2.txt || fail "read --store again: $(cat err2.txt)"
store=$HOME/.local/share/vessilo/store.sqlite
[ "$(stat -c %a "$store")" = 600 ] && [ "$(stat -c %a "$(dirname "$store")")" = 700 ] ||
    fail "store modes: $(stat -c '%a %n' "$store" "$(dirname "$store")")"
grep -q ": 67 new, 0 already there" err.txt || fail "read --store: $(cat err.txt)"
grep -q ": 0 new, 67 already there" err2.txt || fail "read --store again: $(cat err2.txt)"
"$vessilo" store check >/dev/null 2>err.txt || fail "store check: $(cat err.txt)"
"$vessilo" report --store --days all --report stored.html >/dev/null 2>err.txt ||
    fail "report --store: $(cat err.txt)"
grep -q '<html' stored.html || fail "report --store: no report"

# The controller as a drive: named, found among the mounted media, or not there.
mkdir -p "$work/media/me/CONTROLLER" "$work/media/me/STICK" "$work/empty"
cp demo.hxf "$work/media/me/CONTROLLER/Week.HXF"
"$vessilo" read --drive "$work/media/me/CONTROLLER" --json - >d.json 2>err.txt ||
    fail "read --drive DIR: $(cat err.txt)"
grep -q '"file":"'"$work"'/media/me/CONTROLLER/Week.HXF"' d.json || fail "read --drive DIR: source file"
VESSILO_TEST_MEDIA_FOLDER=$work/media "$vessilo" read --drive --json - >/dev/null 2>err.txt ||
    fail "read --drive: $(cat err.txt)"
grep -q "read 81 records from $work/media/me/CONTROLLER/Week.HXF" err.txt || fail "read --drive: $(cat err.txt)"
VESSILO_TEST_MEDIA_FOLDER=$work/empty "$vessilo" read --drive >/dev/null 2>err.txt
[ $? -eq 1 ] || fail "read --drive, nothing mounted: status"
grep -q "none is mounted) and no drive letter linked in $HOME/.vessilo/dosdevices" err.txt ||
    fail "read --drive, nothing mounted: $(cat err.txt)"
"$vessilo" read --drive "$work/media/me/STICK" >/dev/null 2>err.txt
grep -q "no controller history file (\*.hxf) at the top of $work/media/me/STICK" err.txt ||
    fail "read --drive, no file there: $(cat err.txt)"

# A cut-off copy: what was read is kept, and the reason is told.
head -c 5000 demo.hxf >cut.hxf
"$vessilo" read cut.hxf --json cut.json >/dev/null 2>err.txt
status=$?
[ "$status" -eq 3 ] || fail "cut-off file: status $status: $(cat err.txt)"
grep -q "were not read (the library stopped reading: .*most likely an incomplete copy" err.txt ||
    fail "cut-off file: no reason: $(cat err.txt)"

# The host's side: an import folder on a drive letter that is not linked is named before the
# file is read; a registry file with a faulty line names it.
mkdir -p "$work/hostprefix/dosdevices"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\software\\norvantis\\helvor5]\r\n"importdir"="C:\\\\import"\r\n' \
    >"$work/hostprefix/registry.reg"
VESSILO_PREFIX=$work/hostprefix "$work/bin/vessilo-import" HELVOR5 1 demo.hxf >/dev/null 2>err.txt
[ $? -eq 1 ] || fail "unlinked import drive: status"
grep -q 'the import folder C:\\import\\ (value "importdir" of software\\norvantis\\HELVOR5) is on drive C:, which has no link' err.txt ||
    fail "unlinked import drive: $(cat err.txt)"
grep -q "records from" err.txt && fail "unlinked import drive: the file was read first"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\software\\norvantis\\helvor5]\r\nimportdir=/tmp\r\n' \
    >"$work/hostprefix/registry.reg"
VESSILO_PREFIX=$work/hostprefix "$work/bin/vessilo-import" HELVOR5 1 demo.hxf >/dev/null 2>err.txt
grep -q "registry.reg is not understood in full, line 4: not a key" err.txt || fail "faulty registry line: $(cat err.txt)"

# Usage errors: the ones a newcomer makes.
for line in "read" "read demo.hxf --meter" "read --meter --drive" "read --timezone Nowhere/City demo.hxf" \
    "read --meter ttyUSB0" "frobnicate"; do
    # shellcheck disable=SC2086
    "$vessilo" $line >/dev/null 2>err.txt
    [ $? -eq 2 ] || fail "\"vessilo $line\": not a usage error: $(cat err.txt)"
done
"$vessilo" help read | grep -q -- '--meter \[PORT\]' || fail "help read"

# No port anywhere: said at once, with what to do.
"$vessilo" read --meter >/dev/null 2>err.txt
[ $? -eq 1 ] || fail "no port: status"
grep -q "no serial port found" err.txt || fail "no port: $(cat err.txt)"

# The meter, on a pseudo-terminal that looks like /dev/ttyUSB0 in the device folder.
mkdir -p "$work/sim/dosdevices"
"$simulator" --prefix "$work/sim" --com 1 --count 30 --lifetime 120 >"$work/meter.out" 2>/dev/null &
meter=$!
for _ in $(seq 100); do
    grep -q '^ready' "$work/meter.out" && break
    sleep 0.05
done
pts=$(readlink "$work/sim/dosdevices/com1")
[ -n "$pts" ] || fail "the simulator did not start"
ln -s "$pts" "$work/dev/ttyUSB0"
ln -s ../../ttyUSB0 "$work/dev/serial/by-id/usb-Test_Meter_Cable-if00-port0"
usb=$work/dev/ttyUSB0

"$vessilo" read --meter >out.txt 2>err.txt
status=$?
[ "$status" -eq 0 ] || fail "read --meter: status $status: $(cat err.txt)"
grep -q "^vessilo: read 30 records from $usb\$" err.txt || fail "read --meter: messages: $(cat err.txt)"
[ -s "$(cat out.txt)" ] || fail "read --meter: no report at $(cat out.txt)"

"$vessilo" read --meter "$work/dev/serial/by-id/usb-Test_Meter_Cable-if00-port0" --json - >m.json 2>err.txt ||
    fail "read --meter BY-ID: $(cat err.txt)"
python3 - m.json "$work/dev/serial/by-id/usb-Test_Meter_Cable-if00-port0" <<'PY' || fail "read --meter: JSON"
import json, sys
d = json.load(open(sys.argv[1]))
assert d["source"]["port"] == sys.argv[2], d["source"]
assert len([x for x in d["data"] if x["type"] == "smbg"]) == 30
PY

# vessilo-import takes the device path too, and a link named in upper case.
"$work/bin/vessilo-import" --device 148 --port "$usb" --no-host-file --json - HELVOR5 1 >i.json 2>err.txt ||
    fail "vessilo-import --port PATH: $(cat err.txt)"
mkdir -p "$HOME/.vessilo/dosdevices"
ln -s "$pts" "$HOME/.vessilo/dosdevices/COM4"
"$work/bin/vessilo-import" --device 148 --no-host-file --json - HELVOR5 1 >i.json 2>err.txt ||
    fail "vessilo-import, link COM4: $(cat err.txt)"
grep -q '"port":"COM4"' i.json || fail "vessilo-import: not found on COM4"
# A link that leads nowhere is named as such, with where it points.
rm "$HOME/.vessilo/dosdevices/COM4"
ln -s /dev/ttyUSB77 "$HOME/.vessilo/dosdevices/com2"
"$vessilo" read --meter --json - >/dev/null 2>err.txt
grep -q "COM2 leads to /dev/ttyUSB77, which is not there" err.txt || fail "dangling link: $(cat err.txt)"
rm -rf "$HOME/.vessilo"

# Held by another program: named, with the program.
python3 - "$usb" >"$work/holder.out" <<'PY' &
import fcntl, os, sys, time
fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY)
fcntl.flock(fd, fcntl.LOCK_EX)
print("holding", flush=True)
time.sleep(60)
PY
holder=$!
for _ in $(seq 100); do
    grep -q holding "$work/holder.out" && break
    sleep 0.05
done
"$vessilo" ports >ports.txt 2>&1
[ $? -eq 1 ] || fail "ports, held: status"
grep -q "^$usb -> $pts\$" ports.txt || fail "ports: device line: $(cat ports.txt)"
grep -q "by-id:  $work/dev/serial/by-id/usb-Test_Meter_Cable-if00-port0" ports.txt || fail "ports: by-id: $(cat ports.txt)"
grep -q "is in use by another program (python3 (pid $holder))" ports.txt || fail "ports, held: $(cat ports.txt)"
"$vessilo" read --meter "$usb" --json - >/dev/null 2>err.txt
[ $? -eq 1 ] || fail "read --meter, held: status"
grep -q "in use by another program" err.txt || fail "read --meter, held: $(cat err.txt)"
kill "$holder"
wait "$holder" 2>/dev/null
holder=
"$vessilo" ports >ports.txt 2>&1 || fail "ports, free: $(cat ports.txt)"
grep -q "usable: yes" ports.txt || fail "ports, free: $(cat ports.txt)"

# A port of mode 660 owned by a group this user is not in, tried as an unprivileged user.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null && getent group dialout >/dev/null; then
    chmod 755 "$work" "$work/here" "$work/home"
    chgrp dialout "$pts" && chmod 660 "$pts"
    as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
    as_nobody "$vessilo" ports >ports.txt 2>&1
    grep -q "only members of the group \"dialout\" may use it; join it with: sudo usermod -aG dialout \"\$USER\"" ports.txt ||
        fail "ports, denied: $(cat ports.txt)"
    as_nobody "$vessilo" read --meter --json - >/dev/null 2>err.txt
    [ $? -eq 1 ] || fail "read --meter, denied: status"
    grep -q "permission denied opening $usb ($pts): only members of the group \"dialout\"" err.txt ||
        fail "read --meter, denied: $(cat err.txt)"
    # With the group, the same transfer reads every reading.
    setpriv --reuid=nobody --regid=nogroup --groups=dialout "$vessilo" read --meter --json - >n.json 2>err.txt ||
        fail "read --meter with the group: $(cat err.txt)"
    python3 -c 'import json,sys; assert len([x for x in json.load(open(sys.argv[1]))["data"] if x["type"] == "smbg"]) == 30' n.json ||
        fail "read --meter with the group: readings"
else
    echo "SKIPPED: the permission case needs root, setpriv and a dialout group"
fi

finish
