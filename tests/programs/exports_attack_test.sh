#!/usr/bin/env bash
# The exports of vessilo-import under attack, as a careless user, a hostile device text and a
# failing machine would meet them: targets that are streams, devices or links, two outputs
# naming one file, the input named as an output, empty names, files of the zone database,
# moments outside four-digit years, spreadsheet formulas and separators in device texts,
# signals and a file size limit part way, a reader that goes away, and the mode of a
# replaced export. Nothing but what the user named may change.
# Usage: exports_attack_test.sh <vessilo-import> <hostile-histories> <hxf-build-demo> <rename_fault.so>
set -u

batch=$1
hostile=$2
demo=$3
rename_fault=$4

source "$(dirname "${BASH_SOURCE[0]}")/../equipment/host_prefix.sh"
w=$work
mkdir -p "$w/files"
write_registry "$w/import"
export SOURCE_DATE_EPOCH=1767225600
# The rename fault is preloaded ahead of a sanitizer's runtime in the sanitizer build.
export ASAN_OPTIONS=${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}verify_asan_link_order=0
"$hostile" "$w/files" || { echo "FAIL: no hostile files"; exit 1; }
"$demo" "$w/files/week.hxf" >/dev/null || { echo "FAIL: no demo file"; exit 1; }
in=$w/files/week.hxf
cp "$in" "$w/week.copy"

# The program with the signals at their defaults (a test runner may ignore some).
defaults=(env --default-signal=INT,TERM,HUP,PIPE,XFSZ)
launch() { "${defaults[@]}" "$batch" "$@"; }

# The program with a standard output whose reader is already gone.
cat >"$w/closed.py" <<'PY'
import os, signal, sys
signal.signal(signal.SIGPIPE, signal.SIG_DFL)
r, wr = os.pipe()
os.close(r)
os.dup2(wr, 1)
os.execv(sys.argv[1], sys.argv[1:])
PY

# run OPTIONS...: status, $w/out, $w/err.
run() {
    launch "$@" >"$w/out" 2>"$w/err"
    status=$?
}

# Nothing this run made may stay when it failed: no temporary file, no host import file.
no_litter() {
    find "$w" -name '.*.??????' | grep -q . && fail "$1: a temporary file was left: $(find "$w" -name '.*.??????')"
    [ -z "$(ls -A "$w/import")" ] || fail "$1: a host import file was written"
    rm -f "$w/import"/*
}

# A whole JSON document of the export (its validity is checked elsewhere).
is_json() { head -c 30 "$1" | grep -q '"format":"vessilo-open-data"' && [ "$(tail -c 2 "$1")" = "}" ]; }

# --- Targets that are not regular files: written as streams or refused, never replaced.
# name | set-up | options | status | message | check afterwards
root_only="mknod"
cases=(
    "null device||--no-host-file --report /dev/null --json $w/t1.json|0||[ -c /dev/null ] && is_json $w/t1.json"
    "full device||--no-host-file --csv $w/t2 --report /dev/full|1|cannot write /dev/full: No space left on device|[ -c /dev/full ] && [ ! -e $w/t2 ]"
    "standard output by name||--no-host-file --json /dev/stdout|0||is_json $w/out"
    "descriptor by name||--no-host-file --report /dev/fd/1 --json $w/t4.json|0||grep -q '<html' $w/out && is_json $w/t4.json"
    "fifo|mkfifo $w/fifo && { cat $w/fifo >$w/fifo.got & }|--no-host-file --json $w/fifo|0||wait; [ -p $w/fifo ] && is_json $w/fifo.got"
    "link to the null device|ln -s /dev/null $w/null-link|--no-host-file --report $w/null-link|0||[ -L $w/null-link ] && [ \"\$(readlink $w/null-link)\" = /dev/null ] && [ -c /dev/null ]"
    "link to a regular file|echo old >$w/real.json && ln -s real.json $w/link.json|--no-host-file --json $w/link.json|0||[ -L $w/link.json ] && is_json $w/real.json"
    "socket|python3 -c \"import socket; socket.socket(socket.AF_UNIX).bind('$w/sock')\"|--no-host-file --json $w/sock --csv $w/t8|1|$w/sock is a socket|[ -S $w/sock ] && [ ! -e $w/t8 ] && ! grep -q 'records from' $w/err"
    "link to nothing|ln -s $w/nowhere $w/dangling|--no-host-file --json $w/dangling|1|$w/dangling is a link to something that is not there|[ -L $w/dangling ] && [ ! -e $w/nowhere ]"
    "own null device (mknod)|mknod $w/nul c 1 3|--no-host-file --report $w/nul|0||[ -c $w/nul ]"
    "own full device (mknod)|mknod $w/full c 1 7|--no-host-file --json $w/full --csv $w/t11|1|cannot write $w/full: No space left on device|[ -c $w/full ] && [ ! -e $w/t11 ]"
    "own memory device (mknod)|mknod $w/mem c 1 1|--no-host-file --json $w/mem|1|$w/mem is a device|[ -c $w/mem ]"
    "own block device (mknod)|mknod $w/blk b 7 200|--report $w/blk|1|$w/blk is a block device|[ -b $w/blk ]"
)
for case in "${cases[@]}"; do
    IFS='|' read -r name setup options expected message check <<<"$case"
    if [[ $name == *"$root_only"* ]] && [ "$(id -u)" -ne 0 ]; then
        echo "skipped (not root): $name"
        continue
    fi
    # The system's devices are shared with every other program of the machine.
    if [[ $options$setup == */dev/null* ]] && [ ! -c /dev/null ]; then
        echo "skipped (/dev/null is not a device on this machine): $name"
        continue
    fi
    [ -z "$setup" ] || eval "$setup" || { fail "$name: set-up"; continue; }
    # shellcheck disable=SC2086
    run $options HELVOR5 1 "$in"
    [ "$status" -eq "$expected" ] || fail "$name: status $status: $(cat "$w/err")"
    [ -z "$message" ] || grep -qF "$message" "$w/err" || fail "$name: message: $(cat "$w/err")"
    eval "$check" || fail "$name: $check"
    [ "$expected" -eq 0 ] || no_litter "$name"
done
rm -f "$w/import"/*

# A terminal (script gives the program one of its own): written straight into.
if command -v script >/dev/null; then
    script -qec "'$batch' --no-host-file --json /dev/tty HELVOR5 1 '$in' 2>/dev/null" /dev/null \
        >"$w/tty.txt" 2>&1
    status=$?
    [ "$status" -eq 0 ] && grep -q '"format":"vessilo-open-data"' "$w/tty.txt" ||
        fail "terminal: status $status: $(head -c 300 "$w/tty.txt")"
    [ -c /dev/tty ] || fail "terminal: /dev/tty is no longer a device"
fi

# --- Two outputs naming one file, or the input as an output: a usage error before reading.
mkdir -p "$w/sub"
ln -s "$in" "$w/in-link"
ln "$in" "$w/in-hard"
cases=(
    "--json $w/x --report $w/x|name the same file"
    "--json $w/x --report $w/./x|name the same file"
    "--json $w/sub/../x --report $w/x|name the same file"
    "--csv $w/c --json $w/c/glucose.csv|name the same file"
    "--csv $w/c --report $w/c|name the same file"
    "--json - --report /dev/stdout|name the same file"
    "--json $in|is the history file"
    "--csv $w/files/.. --json $w/files/week.hxf|is the history file"
    "--report $w/in-link|is the history file"
    "--json $w/in-hard|is the history file"
)
for case in "${cases[@]}"; do
    IFS='|' read -r options message <<<"$case"
    # shellcheck disable=SC2086
    run $options HELVOR5 1 "$in"
    [ "$status" -eq 2 ] || fail "$options: status $status: $(cat "$w/err")"
    grep -qF "$message" "$w/err" || fail "$options: message: $(cat "$w/err")"
    grep -q 'records from' "$w/err" && fail "$options: the history file was read"
    cmp -s "$in" "$w/week.copy" || fail "$options: the history file changed"
    [ ! -e "$w/x" ] && [ ! -e "$w/c" ] || fail "$options: an output was written"
    [ -s "$w/out" ] && fail "$options: printed a result"
    no_litter "$options"
done

# The history file that the drive scan finds, named as an output: refused once it is found,
# before anything is written.
mkdir -p "$w/drive"
cp "$in" "$w/drive/found.hxf"
ln -s "$w/drive" "$w/prefix/dosdevices/e:"
run --json "$w/drive/found.hxf" HELVOR5 1
[ "$status" -eq 2 ] || fail "found history file as output: status $status: $(cat "$w/err")"
grep -qF "is the history file" "$w/err" || fail "found history file as output: $(cat "$w/err")"
cmp -s "$in" "$w/drive/found.hxf" || fail "found history file as output: it changed"
no_litter "found history file as output"
rm "$w/prefix/dosdevices/e:"

# --- Empty names and names that are not zones: usage errors.
for options in "--json=" "--csv=" "--report=" "--json ''" "--timezone=" \
               "--timezone ." "--timezone .//" \
               zone.tab tzdata.zi iso3166.tab leap-seconds.list zone1970.tab; do
    case $options in
        --*) ;;
        *) [ -f "/usr/share/zoneinfo/$options" ] || continue
           options="--timezone $options" ;;
    esac
    eval "run $options --no-host-file --json - HELVOR5 1 \"\$in\""
    [ "$status" -eq 2 ] || fail "$options: status $status: $(cat "$w/err")"
done
for zone in ./Europe/Berlin Europe//Berlin Europe/./Berlin; do
    run --timezone "$zone" --no-host-file --json - HELVOR5 1 "$in"
    [ "$status" -eq 0 ] || fail "$zone: status $status"
    grep -q '"timezone":{"name":"Europe/Berlin"}' "$w/out" || fail "$zone: not recorded as Europe/Berlin"
done

# --- SOURCE_DATE_EPOCH: four-digit years only.
cases=(
    "0|1970-01-01T00:00:00.000Z"
    "253402300799|9999-12-31T23:59:59.000Z"
    "-62167219200|0000-01-01T00:00:00.000Z"
    "253402300800|"
    "-62167219201|"
    "9223372036854775807|"
    "99999999999999999999|"
    "abc|"
    "12.5|"
    " 1|"
)
for case in "${cases[@]}"; do
    IFS='|' read -r epoch moment <<<"$case"
    SOURCE_DATE_EPOCH=$epoch run --no-host-file --json - HELVOR5 1 "$in"
    if [ -n "$moment" ]; then
        [ "$status" -eq 0 ] && grep -q "\"exportedAt\":\"$moment\"" "$w/out" ||
            fail "SOURCE_DATE_EPOCH=$epoch: status $status, $(grep exportedAt "$w/out")"
    else
        [ "$status" -eq 2 ] && grep -q "SOURCE_DATE_EPOCH=\"$epoch\" is not a moment" "$w/err" ||
            fail "SOURCE_DATE_EPOCH=$epoch: status $status: $(cat "$w/err")"
    fi
done

# --- Device texts: formulas reach a spreadsheet as text, separators move no field.
run --no-host-file --json "$w/f.json" --csv "$w/f" HELVOR5 1 "$w/files/formulas.hxf"
[ "$status" -eq 0 ] || fail "formulas: status $status"
for expected in "glucose.csv|,\"'=cmd|' /C calc'!A0;+SUM(1,2)\"" "glucose.csv|,\"'-2+3;@SUM(A1)\"" \
                "schedules.csv|\"'=1+2\",basal,00:00,0.5,U/h" "settings.csv|activeSchedule,\"'=1+2\""; do
    file=${expected%%|*}
    grep -qF "${expected#*|}" "$w/f/$file" || fail "formulas: $file lacks ${expected#*|}: $(cat "$w/f/$file")"
done
python3 - "$w/f.json" <<'PY' || fail "formulas: the JSON does not keep the texts"
import json, sys
d = json.load(open(sys.argv[1]))
tags = [x["tags"] for x in d["data"] if x["type"] == "smbg"]
settings = [x for x in d["data"] if x["type"] == "pumpSettings"][0]
sys.exit(0 if tags == [["=cmd|' /C calc'!A0", "+SUM(1,2)"], ["-2+3", "@SUM(A1)"]]
         and settings["activeSchedule"] == "=1+2" else 1)
PY
run --no-host-file --json "$w/t.json" HELVOR5 1 "$w/files/tabs.hxf"
python3 - "$w/t.json" <<'PY' || fail "separators in device texts: $(cat "$w/t.json" | head -c 600)"
import json, sys
d = json.load(open(sys.argv[1]))
tags = [x["tags"] for x in d["data"] if x["type"] == "smbg"]
settings = [x for x in d["data"] if x["type"] == "pumpSettings"][0]
ok = (d["source"]["factoryData"] == "SN 12" and d["source"]["serialNumber"] == "SN 12"
      and tags == [["Pre meal", "Post"], ["a b", "c d"]]
      and settings["basalSchedules"]["We ek"] == [{"start": 0, "rate": 0.5}, {"start": 1800000, "rate": 0.8}])
sys.exit(0 if ok else 1)
PY
run --no-host-file --json - HELVOR5 1 "$w/files/serial.hxf"
grep -qF '"serialNumber":"SN 4.7|B^C=D","deviceId":"nuvaro-Vessilo-SN-4-7-B-C-D"' "$w/out" ||
    fail "serial number and deviceId: $(grep -o '"source":[^}]*' "$w/out")"
grep -o '"deviceId":"[^"]*"' "$w/out" | grep -qv '"deviceId":"[A-Za-z0-9-]*"$' &&
    fail "a deviceId with other characters than letters, digits and dashes"

# --- Killed part way: a signal while the exports are written (the JSON waits for the
# reader of its fifo, the CSV files are written), and a file size limit.
for signal in TERM INT HUP; do
    rm -f "$w/sigfifo"
    mkfifo "$w/sigfifo"
    "${defaults[@]}" "$batch" --csv "$w/sig" --json "$w/sigfifo" HELVOR5 4 "$in" >/dev/null 2>"$w/err" &
    pid=$!
    for _ in $(seq 100); do
        [ "$(find "$w/sig" -name '.*.??????' 2>/dev/null | wc -l)" -eq 10 ] && break
        sleep 0.1
    done
    [ -d "$w/sig" ] || fail "SIG$signal: the exports were not under way"
    kill -"$signal" "$pid"
    wait "$pid"
    status=$?
    [ "$status" -eq $((128 + $(kill -l "$signal"))) ] || fail "SIG$signal: status $status"
    [ ! -e "$w/sig" ] || fail "SIG$signal: the new CSV folder was left: $(ls -A "$w/sig")"
    [ -p "$w/sigfifo" ] || fail "SIG$signal: the fifo was replaced"
    no_litter "SIG$signal"
done
(ulimit -f 8 && launch --csv "$w/big" --json "$w/big.json" HELVOR5 4 "$in") \
    >"$w/out" 2>"$w/err"
status=$?
[ "$status" -eq 1 ] || fail "file size limit: status $status"
grep -qF "File too large" "$w/err" || fail "file size limit: $(cat "$w/err")"
[ ! -e "$w/big" ] && [ ! -e "$w/big.json" ] || fail "file size limit: an export was left"
no_litter "file size limit"

# --- Status 1 means no file was written or replaced; a reader that went away is no error.
cases=(
    "host import file fails|write_registry $w/files/week.hxf|--csv $w/h --json $w/h.json|1|could not write the host import file|[ ! -e $w/h ] && [ ! -e $w/h.json ]"
    "JSON on a full standard output|exec 1>/dev/full|--csv $w/s --json -|1|No space left on device|[ ! -e $w/s ]"
    "JSON to a reader that went away|--closed-stdout|--csv $w/p --json -|1||[ ! -e $w/p ] && ! grep -q 'could not' $w/err"
    "result lines to a reader that went away|--closed-stdout|--no-host-file --json $w/q.json|0||is_json $w/q.json"
    "result lines on a full standard output|exec 1>/dev/full|--no-host-file --json $w/r.json|4|could not print the result|is_json $w/r.json"
    "an export not put in place after the host import file|export LD_PRELOAD=$rename_fault RENAME_FAULT=/v.json|--csv $w/u --json $w/u.json --report $w/v.json|4|wrote the host import file $w/import/|is_json $w/u.json && [ -s $w/u/problems.csv ] && [ ! -e $w/v.json ] && grep -qF \", the CSV folder $w/u and $w/u.json, but cannot put $w/v.json in place: Input/output error\" $w/err"
)
for case in "${cases[@]}"; do
    IFS='|' read -r name setup options expected message check <<<"$case"
    # shellcheck disable=SC2086
    if [ "$setup" = --closed-stdout ]; then
        python3 "$w/closed.py" "$batch" $options HELVOR5 5 "$in" 2>"$w/err"
        status=$?
    elif [[ $setup == exec* || $setup == export* ]]; then
        ( eval "$setup"; launch $options HELVOR5 5 "$in" ) 2>"$w/err"
        status=$?
    else
        eval "$setup"
        run $options HELVOR5 5 "$in"
        write_registry "$w/import"
    fi
    [ "$status" -eq "$expected" ] || fail "$name: status $status: $(cat "$w/err")"
    [ -z "$message" ] || grep -qF "$message" "$w/err" || fail "$name: message: $(cat "$w/err")"
    eval "$check" || fail "$name: $check"
    [ "$expected" -ne 1 ] || no_litter "$name"
    find "$w" -name '.*.??????' | grep -q . && fail "$name: a temporary file was left"
    rm -f "$w/import"/*
done

# --- A replaced export keeps the mode (and, for root, the owner) of the file it replaces; a
# new one follows the umask.
cases=("077||600" "022||644" "022|600|600" "077|644|644" "022|640|640")
for case in "${cases[@]}"; do
    IFS='|' read -r mask before after <<<"$case"
    rm -f "$w/m.json"
    if [ -n "$before" ]; then
        echo '{}' >"$w/m.json" && chmod "$before" "$w/m.json"
        [ "$(id -u)" -ne 0 ] || chown nobody "$w/m.json"
    fi
    (umask "$mask" && exec "$batch" --no-host-file --json "$w/m.json" HELVOR5 6 "$in") 2>/dev/null >/dev/null
    [ "$(stat -c %a "$w/m.json")" = "$after" ] || fail "umask $mask, mode ${before:-new}: $(stat -c %a "$w/m.json")"
    if [ -n "$before" ] && [ "$(id -u)" -eq 0 ]; then
        [ "$(stat -c %U "$w/m.json")" = nobody ] || fail "mode $before: owner $(stat -c %U "$w/m.json")"
    fi
    is_json "$w/m.json" || fail "umask $mask: not replaced"
done

finish
