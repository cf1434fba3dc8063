#!/usr/bin/env bash
# The batch importer against odd paths, a busy import folder, a failing disk and settings
# files in every form a user leaves them: nothing outside a drive is touched, no file the host
# has not read is replaced, nothing partial is left, and unchanged settings keep their bytes.
# Usage: program_faults_test.sh <vessilo-import> <libvessilo.so> <hxf-build-demo> <disk_faults.so>
set -u

batch=$1
library=$2
demo=$3
faults=$4

source "$(dirname "${BASH_SOURCE[0]}")/../equipment/host_prefix.sh"
mkdir -p "$work/bin" "$work/outside"
cp "$batch" "$work/bin/vessilo-import"
cp "$library" "$work/bin/libvessilo.so"
"$demo" "$work/week.hxf" >/dev/null || { echo "FAIL: no demo history file"; exit 1; }
export TZ=UTC
# The sanitizer build's runtime must come first; the fault library does not mind.
export ASAN_OPTIONS=${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}verify_asan_link_order=0
settings=$work/bin/vessilo-import.ini

registry() {  # importdir as the registry file writes it (backslashes doubled)
    local dir=${1//\\/\\\\}
    # Beside it a value of the largest type number (it overflowed a signed type number once;
    # the sanitizer build stops on that).
    write_registry "$dir" $'"odd"=hex(ffffffff):41,00\r\n'
}
import() {  # expected status, then the file number and the history file
    local expected=$1
    shift
    "$work/bin/vessilo-import" HELVOR5 "$@" >"$work/out.txt" 2>"$work/err.txt"
    local status=$?
    [ "$status" -eq "$expected" ] || fail "status $status, not $expected: $* ($(cat "$work/err.txt"))"
}
host_import_names() { find "$1" -maxdepth 1 -regextype posix-extended -regex '.*/[0-9]{14}\.[0-9]{5}' -printf '%f\n' | sort; }

# ".." stops at the root of a drive, for the import folder and for the history file.
mkdir -p "$work/drive_e/out" "$work/out"
ln -s "$work/drive_e" "$work/prefix/dosdevices/e:"
cp "$work/week.hxf" "$work/drive_e/h.hxf"
printf 'not a history file' >"$work/h.hxf"
registry 'E:\..\out\'
import 0 1 'E:\..\h.hxf'
[ -n "$(host_import_names "$work/drive_e/out")" ] || fail "..: no file in the drive's out folder"
[ -z "$(ls -A "$work/out")" ] || fail "..: wrote outside the drive: $(ls "$work/out")"
registry "$work/import"

# Names already taken (files the host has not read, links to files elsewhere) are never
# replaced or followed: the transfer takes the next free second.
now=$(date +%s)
printf 'victim' >"$work/outside/victim"
for i in $(seq -2 20); do
    name=$(date -d "@$((now + i))" +%d%m%Y%H%M%S).00003
    if [ $((i % 2)) -eq 0 ]; then
        printf 'waiting for the host' >"$work/import/$name"
    else
        ln -s "$work/outside/victim" "$work/import/$name"
    fi
done
import 0 3 "$work/week.hxf"
written=$(basename "$(cat "$work/out.txt")")
grep -aq '^\[GLUCOSE\]' "$work/import/$written" || fail "no host import file $written"
[ "$(ls -A "$work/import" | wc -l)" -eq 24 ] || fail "taken names: $(ls -A "$work/import")"
[ "$(cat "$work/outside/victim")" = victim ] || fail "a link with the coming name was followed"
[ "$(find "$work/import" -maxdepth 1 -type l | wc -l)" -eq 11 ] || fail "links replaced"
[ "$(grep -l 'waiting for the host' "$work/import"/* | wc -l)" -eq 12 ] || fail "files replaced"
rm -f "$work/import"/*

# Two transfers at once with the same number: two files.
import 0 4 "$work/week.hxf" &
"$work/bin/vessilo-import" HELVOR5 4 "$work/week.hxf" >/dev/null 2>&1 || fail "second transfer"
wait
[ "$(host_import_names "$work/import" | wc -l)" -eq 2 ] || fail "two transfers: $(ls "$work/import")"
rm -f "$work/import"/*

# Killed just before the written file gets its name: what is left does not look like a host
# import file, and the next run removes it. (The port is saved already, so the settings file
# is not rewritten and the kill strikes the host import file.)
printf '[1000]\r\nCOM=1\r\n' >"$settings"
DISK_FAULT=kill LD_PRELOAD=$faults "$work/bin/vessilo-import" HELVOR5 5 "$work/week.hxf" >/dev/null 2>&1
left=$(ls -A "$work/import")
[ -n "$left" ] || fail "kill: no temporary file was left (the fault did not strike)"
[ -z "$(host_import_names "$work/import")" ] || fail "kill: left a host import file: $left"
import 0 5 "$work/week.hxf"
[ "$(ls -A "$work/import")" = "$(host_import_names "$work/import")" ] ||
    fail "kill: stale temporary not removed: $(ls -A "$work/import")"
rm -f "$work/import"/*

# A full disk: a failure, and nothing partial in the import folder.
DISK_FAULT=full LD_PRELOAD=$faults "$work/bin/vessilo-import" HELVOR5 6 "$work/week.hxf" >/dev/null 2>&1 &&
    fail "full disk: reported success"
[ -z "$(ls -A "$work/import")" ] || fail "full disk: left $(ls -A "$work/import")"

# A history path in another encoding than UTF-8 (Latin-1 "impé.hxf") names an existing file.
cp "$work/week.hxf" "$work/imp"$'\xe9'".hxf"
import 0 7 "$work/imp"$'\xe9'".hxf"

# Settings files: unchanged lines come back byte for byte in their own encoding; a linked
# file is rewritten at its target and keeps its mode; the same port again rewrites nothing.
check_settings() {  # what, settings bytes before (file), expected bytes after (file)
    import 0 8 "$work/week.hxf"
    cmp -s "$work/bin/vessilo-import.ini" "$3" || fail "settings $1: $(od -c "$work/bin/vessilo-import.ini" | head -5)"
}
utf16() { printf '\xff\xfe'; printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE; }
printf '\xef\xbb\xbf[setup]\r\nname=张伟\r\n' >"$work/before"
cp "$work/before" "$settings"
{ cat "$work/before"; printf '[1000]\r\nCOM = 1\r\n'; } >"$work/after"
check_settings "UTF-8" "$work/before" "$work/after"
inode=$(stat -c %i "$settings")
import 0 9 "$work/week.hxf"
[ "$(stat -c %i "$settings")" = "$inode" ] || fail "settings rewritten with the same port"

# (An empty port is no port: the scan finds the file on port 1 and writes that.)
utf16 $'[setup]\r\nname=张伟\r\n\r\n[1000]\r\ncom=\r\n' >"$settings"
utf16 $'[setup]\r\nname=张伟\r\n\r\n[1000]\r\ncom = 1\r\n' >"$work/after"
check_settings "UTF-16" "$settings" "$work/after"

rm -f "$settings"
printf '[1000]\nCOM=\n; mine\n' >"$work/outside/real.ini"
chmod 0400 "$work/outside/real.ini"
ln -s "$work/outside/real.ini" "$settings"
import 0 10 "$work/week.hxf"
[ -L "$settings" ] || fail "settings link replaced by a file"
[ "$(cat "$work/outside/real.ini")" = $'[1000]\nCOM = 1\n; mine' ] || fail "linked settings: $(cat "$work/outside/real.ini")"
[ "$(stat -c %a "$work/outside/real.ini")" = 400 ] || fail "settings mode $(stat -c %a "$work/outside/real.ini")"

finish
