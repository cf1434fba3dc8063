#!/usr/bin/env bash
# The batch importer as scripts use it: exit status, the written file's path on standard
# output, a clear message on standard error for every failure, and nothing left behind.
# Usage: batch_import_test.sh <vessilo-import> <libvessilo.so> <hxf-build-demo>
set -u

batch=$1
library=$2
demo=$3

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/prefix/dosdevices" "$work/import" "$work/controller" "$work/bin" "$work/nolib"
cp "$batch" "$work/bin/vessilo-import"
cp "$library" "$work/bin/libvessilo.so"
cp "$batch" "$work/nolib/vessilo-import"
"$demo" "$work/week.hxf" >/dev/null || { echo "FAIL: no demo history file"; exit 1; }
registry() {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\software\\norvantis\\helvor5]\r\n"importdir"="%s"\r\n' \
        "$1" >"$work/prefix/registry.reg"
}
export VESSILO_PREFIX=$work/prefix

# Runs a case: expected status, then the program's arguments. Leaves out.txt and err.txt.
run() {
    local expected=$1 program=$2
    shift 2
    "$program" "$@" >"$work/out.txt" 2>"$work/err.txt"
    local status=$?
    [ "$status" -eq "$expected" ] || fail "status $status, not $expected: $* ($(cat "$work/err.txt"))"
}
said() { grep -q -- "$1" "$work/err.txt" || fail "no message \"$1\": $(cat "$work/err.txt")"; }

# The named file: the path of the written file on standard output.
registry "$work/import"
run 0 "$work/bin/vessilo-import" HELVOR5 7 "$work/week.hxf"
written=$(cat "$work/out.txt")
case "$written" in
    "$work/import/"*.00007) ;;
    *) fail "printed path: $written" ;;
esac
[ -f "$written" ] && grep -aq '^\[GLUCOSE\]' "$written" || fail "no host import file at $written"
said "wrote the host import file"

# The drive scan finds the controller on E:.
rm -f "$work/import"/*
cp "$work/week.hxf" "$work/controller/pump.hxf"
ln -s "$work/controller" "$work/prefix/dosdevices/e:"
run 0 "$work/bin/vessilo-import" HELVOR5 8
grep -aq '^COM=SOURCE=E:\\pump.hxf' "$(cat "$work/out.txt")" || fail "drive scan: source not E:"
said "Vessilo found on E:"
rm "$work/prefix/dosdevices/e:"

# Failures: a clear message, status 1, nothing in the import folder.
rm -f "$work/import"/*
run 1 "$work/bin/vessilo-import" HELVOR5 9
said "no controller history file"
run 1 "$work/bin/vessilo-import" HELVOR5 9 "$work/missing.hxf"
said "is missing, empty or not a controller history file"
printf 'not a history file' >"$work/text.hxf"
run 1 "$work/bin/vessilo-import" HELVOR5 9 "$work/text.hxf"
said "not a controller history file"
run 1 "$work/nolib/vessilo-import" HELVOR5 9 "$work/week.hxf"
said "could not be loaded"
[ -z "$(ls -A "$work/import")" ] || fail "a failed transfer left a file behind"
[ -s "$work/out.txt" ] && fail "a failed transfer printed a path"

registry "$work/import/missing"
run 1 "$work/bin/vessilo-import" HELVOR5 9 "$work/week.hxf"
said "could not write the host import file"
registry ""
run 1 "$work/bin/vessilo-import" HELVOR5 9 "$work/week.hxf"
said "names no import folder"

# Usage errors.
run 2 "$work/bin/vessilo-import"
said "usage: vessilo-import"
run 2 "$work/bin/vessilo-import" HELVOR5 abc "$work/week.hxf"
said "FILENUMBER must be a number"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "PASSED"
