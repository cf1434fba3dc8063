#!/usr/bin/env bash
# The batch importer as scripts use it: exit status, the written file's path on standard
# output, and for every failure a message on standard error that names the file or folder,
# the reason and what to do, with nothing left behind.
# Usage: batch_import_test.sh <vessilo-import> <libvessilo.so> <hxf-build-demo>
set -u

batch=$1
library=$2
demo=$3

source "$(dirname "${BASH_SOURCE[0]}")/../equipment/host_prefix.sh"
mkdir -p "$work/controller" "$work/bin" "$work/nolib" \
    "$work/a folder.hxf"
cp "$batch" "$work/bin/vessilo-import"
cp "$library" "$work/bin/libvessilo.so"
cp "$batch" "$work/nolib/vessilo-import"
"$demo" "$work/week.hxf" >/dev/null || { echo "FAIL: no demo history file"; exit 1; }
: >"$work/empty.hxf"
truncate -s 3G "$work/huge.hxf"  # sparse: no disk space used
printf 'not a history file' >"$work/text.hxf"
program=$work/bin/vessilo-import

# Runs a case: expected status, then the program's arguments. Leaves out.txt and err.txt.
run() {
    local expected=$1
    shift
    "$program" "$@" >"$work/out.txt" 2>"$work/err.txt"
    local status=$?
    [ "$status" -eq "$expected" ] || fail "status $status, not $expected: $* ($(cat "$work/err.txt"))"
}
said() { grep -qF -- "$1" "$work/err.txt" || fail "no message \"$1\": $(cat "$work/err.txt")"; }
nothing_left() {
    [ -z "$(ls -A "$work/import" 2>/dev/null)" ] || fail "$*: a file was left in the import folder"
    [ -s "$work/out.txt" ] && fail "$*: printed a result"
}

# The named file: the path of the written file on standard output.
write_registry "$work/import"
run 0 HELVOR5 7 "$work/week.hxf"
written=$(cat "$work/out.txt")
case "$written" in
    "$work/import/"*.00007) ;;
    *) fail "printed path: $written" ;;
esac
[ -f "$written" ] && grep -aq '^\[GLUCOSE\]' "$written" || fail "no host import file at $written"
said "wrote the host import file $written"

# The drive scan finds the controller on E:.
rm -f "$work/import"/*
cp "$work/week.hxf" "$work/controller/pump.hxf"
ln -s "$work/controller" "$work/prefix/dosdevices/e:"
run 0 HELVOR5 8
grep -aq '^COM=SOURCE=E:\\pump.hxf' "$(cat "$work/out.txt")" || fail "drive scan: source not E:"
said "Vessilo found on E:"
rm "$work/prefix/dosdevices/e:"
rm -f "$work/import"/*

# Usage and failures: arguments separated by ";" | status | message on standard error
# (standard output stays empty, nothing reaches the import folder).
loader_reason=$(LD_LIBRARY_PATH= "$work/nolib/vessilo-import" HELVOR5 1 "$work/week.hxf" 2>&1 >/dev/null |
    sed -n 's/.*could not be loaded: \(.*\); reinstall.*/\1/p')
cases=(
    "|2|usage: vessilo-import"
    "HELVOR5|2|EDITION and FILENUMBER are required"
    "HELVOR5;abc;$work/week.hxf|2|FILENUMBER must be a number from 0 to 99999, not \"abc\""
    "HELVOR5;100000;$work/week.hxf|2|FILENUMBER must be a number from 0 to 99999, not \"100000\""
    "HELVOR5;-1;$work/week.hxf|2|unknown option \"-1\""
    "HELVOR5;1;a;b|2|too many arguments"
    "--frobnicate;HELVOR5;1|2|unknown option \"--frobnicate\""
    "--json|2|--json needs a value"
    "--no-host-file=yes;HELVOR5;1|2|--no-host-file takes no value"
    "--device;999;HELVOR5;1|2|--device must be 123, 124, 125 or 148"
    "--device;148;--port;0;HELVOR5;1|2|--port must be a COM port number from 1 to 256"
    "--port;3;HELVOR5;1;$work/week.hxf|2|--port is for the serial meters"
    "--device;148;HELVOR5;1;$work/week.hxf|2|a serial meter (--device) takes no HISTORYFILE"
    "--timezone;Mars/Olympus;HELVOR5;1;$work/week.hxf|2|has no zone \"Mars/Olympus\""
    "--timezone;../etc/passwd;HELVOR5;1;$work/week.hxf|2|is not a zone name"
    "--utc-offset;25:00;HELVOR5;1;$work/week.hxf|2|--utc-offset must look like +01:00"
    "--timezone;UTC;--utc-offset;+01:00;HELVOR5;1;$work/week.hxf|2|exclude each other"
    "--no-host-file;HELVOR5;1;$work/week.hxf|2|--no-host-file leaves nothing to write"
    "HELVOR5;9;$work/missing.hxf|1|the history file $work/missing.hxf does not exist (No such file or directory); check the path"
    "HELVOR5;9;$work/a folder.hxf|1|$work/a folder.hxf is a folder, not a history file; name the .hxf file inside it"
    "HELVOR5;9;$work/empty.hxf|1|the history file $work/empty.hxf is empty (0 bytes); copy it from the controller again"
    "HELVOR5;9;$work/huge.hxf|1|the history file $work/huge.hxf is too large (3221225472 bytes)"
    "HELVOR5;9;$work/text.hxf|1|the history file $work/text.hxf is not a controller history file"
    "HELVOR5;9;E:\\pump.hxf|1|names a drive that is not there"
    "HELVOR5;9|1|no controller history file (*.hxf) in the root of the drives A: to Z:"
    "HELVOR5;9;$work/impé/h.hxf|1|the history file $work/impé/h.hxf does not exist"
)
for case in "${cases[@]}"; do
    IFS='|' read -r arguments expected message <<<"$case"
    IFS=';' read -r -a argv <<<"$arguments"
    run "$expected" "${argv[@]}"
    said "$message"
    nothing_left "${arguments//;/ }"
    if [ "$expected" -eq 2 ]; then
        said "usage: vessilo-import"
    fi
done

# The loader's own reason when the library cannot be loaded.
program=$work/nolib/vessilo-import
run 1 HELVOR5 9 "$work/week.hxf"
said "the history parser library (libvessilo.so) could not be loaded: "
[ -n "$loader_reason" ] && said "$loader_reason" || fail "no loader reason given"
nothing_left "no library"
program=$work/bin/vessilo-import

# The registry: a missing file names its path and the prefix; a missing value names the key.
rm "$work/prefix/registry.reg"
run 1 HELVOR5 9 "$work/week.hxf"
said "cannot read the registry file $work/prefix/registry.reg (No such file or directory; prefix $work/prefix"
write_registry ""
run 1 HELVOR5 9 "$work/week.hxf"
said "names no import folder for the host edition HELVOR5 (value \"importdir\" of software\\norvantis\\HELVOR5)"
write_registry "$work/import/missing"
run 1 HELVOR5 9 "$work/week.hxf"
said "could not write the host import file into $work/import/missing"
nothing_left "import folder missing"
write_registry "$work/import"

# Help and version on standard output with status 0.
run 0 --help
grep -q "^usage: vessilo-import" "$work/out.txt" || fail "--help not on standard output"
[ -s "$work/err.txt" ] && fail "--help wrote to standard error"
grep -q "Exit status: 0 written; 1 failed" "$work/out.txt" || fail "--help does not state the exit status"
run 0 --version
grep -qE "^vessilo-import \(vessilo\) [0-9]+\.[0-9]+\.[0-9]+$" "$work/out.txt" || fail "--version: $(cat "$work/out.txt")"

# The result line cannot be printed: never status 0, and not 1 either (the host import file
# was written): 4, some files written.
"$program" HELVOR5 10 "$work/week.hxf" >&- 2>"$work/err.txt"
status=$?
[ "$status" -eq 4 ] || fail "standard output closed: status $status"
said "could not print the result on standard output"
"$program" HELVOR5 11 "$work/week.hxf" >/dev/full 2>"$work/err.txt"
status=$?
[ "$status" -eq 4 ] || fail "standard output full: status $status"
said "No space left on device"

finish
