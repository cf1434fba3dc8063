#!/usr/bin/env bash
# A controller history from its file and from the controller's drive to the host import
# file, through the real wizard window under Xvfb: Next through the pages, then the host
# import file must lie in the import folder with the expected sections and counts, the same
# as the batch importer writes for the same file. Screenshots of every page reached stay.
# Usage: import_window_test.sh <bg_vessilo> <vessilo-import> <libvessilo.so> <hxf-build-demo>
#                              <screenshot folder>
# Exit 77 (skipped) when Xvfb or the X tools are missing.
set -u

wizard=$1
batch=$2
library=$3
demo=$4
shots=$5

source "$(dirname "$0")/../equipment/window_session/window_session.sh"
session_begin "$shots"

# The prefix: a host installation with its import folder, and the controller as drive E:.
mkdir -p "$work/prefix/dosdevices" "$work/prefix/h5/lang" "$work/import" "$work/batch" \
    "$work/controller" "$work/files"
ln -s "$work/controller" "$work/prefix/dosdevices/e:"
registry() {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\software\\norvantis\\helvor5]\r\n"path"="%s/prefix/h5/"\r\n"importdir"="%s"\r\n' \
        "$work" "$1" >"$work/prefix/registry.reg"
}
export VESSILO_PREFIX=$work/prefix
"$demo" "$work/files/week.hxf" >/dev/null || { fail "no demo history file"; exit 1; }
cp "$work/files/week.hxf" "$work/controller/PUMP.HXF"
# Program and library side by side, as installed; the settings file lands beside them.
cp "$wizard" "$work/bg_vessilo"
cp "$batch" "$work/vessilo-import"
cp "$library" "$work/libvessilo.so"
cd "$work" || exit 1

# Waits for the one host import file in a folder; prints its name.
written_file() {
    for _ in $(seq 100); do
        name=$(ls "$1" 2>/dev/null | grep -E '^[0-9]{14}\.00042$' | head -1)
        [ -n "$name" ] && { echo "$name"; return 0; }
        sleep 0.1
    done
    return 1
}

# The file without the moment of the import, which differs between two runs.
comparable() {
    grep -av -e '^Date of Import=' -e '^Time of Import=' "$1"
}

# Checks a wizard's host import file against the batch importer's for the same history.
check_file() {
    local label=$1 file=$2 source=$3 history=$4
    rm -rf "$work/batch"/*
    registry "$work/batch"
    ./vessilo-import HELVOR5 42 "$history" >"$work/batch.out" 2>"$work/batch.err" ||
        fail "$label: vessilo-import failed: $(cat "$work/batch.err")"
    registry "$work/import"
    local reference
    reference=$(cat "$work/batch.out")
    for section in '[GLUCOSE]' '[INTAKES]' '[IP]' '[EVENTS]' '[METERSETTINGS]'; do
        grep -aqF "$section" "$file" || fail "$label: no $section section"
    done
    grep -aq "^COM=SOURCE=$source" "$file" || fail "$label: COM is not SOURCE=$source"
    grep -aq '^Entries=[1-9]' "$file" || fail "$label: no counts"
    if [ "$label" = "file" ]; then
        # Same history, same device: the same file apart from the moment.
        if ! diff <(comparable "$file") <(comparable "$reference") >"$work/diff.txt"; then
            fail "$label: the wizard's file differs from vessilo-import's"
            head -20 "$work/diff.txt"
        fi
    else
        # Same records; only the device's name, number and source differ.
        diff <(comparable "$file" | grep -av -e '^Import' -e '^METER' -e '^COM=') \
            <(comparable "$reference" | grep -av -e '^Import' -e '^METER' -e '^COM=') \
            >"$work/diff.txt" || { fail "$label: records differ from vessilo-import's"; head -20 "$work/diff.txt"; }
    fi
}

next=(580 300)

# One whole import through the wizard: Next on the first page, then the host import file is
# checked against vessilo-import's and Finish ends the program.
wizard_import() { # label type invocation first-shot importing-shot complete-shot source reference
    local label=$1 type=$2 invocation=$3 name
    start "$invocation" || return
    shot "$4"
    click "${next[@]}" 0.2
    shot "$5"
    if name=$(written_file "$work/import"); then
        sleep 0.5
        shot "$6"
        check_file "$label" "$work/import/$name" "$7" "$8"
        grep -aq "^Import Type=$type" "$work/import/$name" || fail "$label: Import Type is not $type"
    else
        fail "$label: no host import file in the import folder"
    fi
    click "${next[@]}"  # Finish
    finish "Finish after the $label import"
}

# 1. Device 1000: the history file named by the host; the file page shows it.
registry "$work/import"
wizard_import file 1000 "HELVOR5|42|x|1000||$work/files/week.hxf" 11_file_page 12_importing \
    13_complete_file "$work/files/week.hxf" "$work/files/week.hxf"

# 2. Device 157: the controller on drive E:.
rm -rf "$work/import"/*
wizard_import drive 157 "HELVOR5|42|x|157" 21_instructions 22_importing 23_complete_drive \
    'E:\\PUMP.HXF' "$work/controller/PUMP.HXF"

# 3. An import folder that cannot be written: the wizard ends on its error page (the failed
#    icon, not the completion page's check mark) and leaves nothing behind; OK starts over.
rm -rf "$work/import"/*
registry "$work/import/missing"
if start "HELVOR5|42|x|1000||$work/files/week.hxf"; then
    click "${next[@]}" 0.2
    wait_pixel 592 79 30 is_yellow || fail "unwritable: the wizard did not end on its error page"
    sleep 0.3
    shot 31_error_unwritable
    [ -z "$(ls -A "$work/import")" ] || fail "unwritable: something was left in the import folder"
    click "${next[@]}"  # OK
    shot 32_file_page_again
    click 195 300  # Exit
    finish "Exit after the failed write"
fi

session_end
