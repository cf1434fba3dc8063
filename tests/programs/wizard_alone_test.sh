#!/usr/bin/env bash
# The wizard without the host, under Xvfb: an installation named in the wrong hive says on
# standard error what is missing, where, with an example; a transfer whose host import file
# has no import folder ends on the error page, never "successful".
# Usage: wizard_alone_test.sh <bg_vessilo> <screenshot folder> <libvessilo.so> <hxf-build-demo>
# Exit 77 (skipped) when Xvfb or the X tools are missing.
set -u

program=$1
shots=$2
library=$3
demo=$4

source "$(dirname "$0")/../equipment/window_session/window_session.sh"
session_begin "$shots"
mkdir -p "$work/prefix/h5/lang"
export VESSILO_PREFIX=$work/prefix
cp "$program" "$work/bg_vessilo"
cp "$library" "$work/"
"$demo" "$work/demo.hxf" >/dev/null
cd "$work" || exit 1
registry() {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n%s' "$1" >"$work/prefix/registry.reg"
}

# 1. The installation under HKEY_CURRENT_USER: the host's warning, and the reason beside it.
registry "$(printf '[HKEY_CURRENT_USER\\software\\norvantis\\helvor5]\r\n"path"="%s/prefix/h5/"\r\n' "$work")"
./bg_vessilo "HELVOR5|42|x|157" >"$work/app.log" 2>&1 &
app_pid=$!
if wait_window '^Warning$' >/dev/null; then
    sleep 0.3
    import -window root "$shots/01_installation_warning.png"
    confirm '^Warning$'
else
    fail "no installation warning"
fi
finish "confirming the installation warning"
grep -q 'has no value "path" (the host.s installation folder) under HKEY_LOCAL_MACHINE\\software\\norvantis\\HELVOR5; the one under HKEY_CURRENT_USER is not read' "$work/app.log" ||
    fail "no reason for the missing installation: $(cat "$work/app.log")"
grep -q '^\[HKEY_LOCAL_MACHINE\\software\\norvantis\\HELVOR5\]$' "$work/app.log" || fail "no example"

# 2. Installed, but no import folder: the file is read, nothing is handed over, error page.
registry "$(printf '[HKEY_LOCAL_MACHINE\\software\\norvantis\\helvor5]\r\n"path"="%s/prefix/h5/"\r\n' "$work")"
if start "HELVOR5|42|x|1000||$work/demo.hxf"; then
    click 580 300 0.2  # Next on the file page
    for _ in $(seq 100); do
        grep -q "not handed over" "$work/app.log" && break
        sleep 0.1
    done
    grep -q 'names no import folder (value "importdir"' "$work/app.log" ||
        fail "no reason for the failed hand-over: $(cat "$work/app.log")"
    # The error page's warning sign at the top right; the completion page has a green check.
    wait_pixel 592 79 5 is_yellow || fail "no error page after a transfer with no import folder"
    sleep 0.3
    shot 02_no_import_folder
    [ -z "$(find "$work" -name '*.00042')" ] || fail "a host import file was written somewhere"
    click 195 300  # Exit
    finish "Exit on the error page"
fi

session_end
