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

for tool in Xvfb xdotool import convert; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (install xvfb, xdotool and imagemagick)"
        exit 77
    fi
done

# Under the leak checker: what the X and font libraries keep until the end is theirs.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")" && pwd)/lsan_suppressions.txt"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A display number of our own: other window tests may be starting theirs at the same time,
# so a server that does not come up makes us try the next number.
display=""
for n in $(seq 231 300); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
        DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1 && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$xvfb_pid" 2>/dev/null && DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
        display=":$n"
        break
    fi
    kill "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
done
[ -n "$display" ] || { echo "SKIPPED: Xvfb did not start on any free display"; exit 77; }
export DISPLAY=$display

# The prefix: a host installation with its import folder, and the controller as drive E:.
mkdir -p "$work/prefix/dosdevices" "$work/prefix/h5/lang" "$work/import" "$work/batch" \
    "$work/controller" "$work/files" "$shots"
rm -f "$shots"/*.png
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

window=""
wx=0
wy=0
start() {
    ./bg_vessilo "$@" >>"$work/app.log" 2>&1 &
    app_pid=$!
    window=""
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --name '^Data Import Assistant' 2>/dev/null | head -1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    if [ -z "$window" ]; then
        fail "no wizard window for $*: $(cat "$work/app.log")"
        return 1
    fi
    eval "$(xdotool getwindowgeometry --shell "$window")"
    wx=$X
    wy=$Y
    sleep 0.5
}

# "mousemove --sync" waits for the pointer to move, so it first leaves the spot: Finish lies
# where Next was clicked before.
click() {
    xdotool mousemove $((wx + $1 - 20)) $((wy + $2 - 20))
    xdotool mousemove --sync $((wx + $1)) $((wy + $2)) click 1
    sleep "${3:-0.4}"
}

shot() {
    import -window root "$work/root.png" &&
        convert "$work/root.png" -crop "636x327+$wx+$wy" +repage "$shots/$1.png"
}

finish() {
    local status
    for _ in $(seq 50); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$app_pid" 2>/dev/null; then
        fail "bg_vessilo did not end: $1"
        kill "$app_pid"
    fi
    wait "$app_pid"
    status=$?
    app_pid=""
    [ "$status" -eq 0 ] || fail "exit status $status: $1"
}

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

# 1. Device 1000: the history file named by the host; the file page shows it.
registry "$work/import"
if start "HELVOR5|42|x|1000||$work/files/week.hxf"; then
    shot 11_file_page
    click "${next[@]}" 0.2
    shot 12_importing
    if name=$(written_file "$work/import"); then
        sleep 0.5
        shot 13_complete_file
        check_file file "$work/import/$name" "$work/files/week.hxf" "$work/files/week.hxf"
        grep -aq '^Import Type=1000' "$work/import/$name" || fail "file: Import Type is not 1000"
    else
        fail "file: no host import file in the import folder"
    fi
    click "${next[@]}"  # Finish
    finish "Finish after the file import"
fi

# 2. Device 157: the controller on drive E:.
rm -rf "$work/import"/*
if start "HELVOR5|42|x|157"; then
    shot 21_instructions
    click "${next[@]}" 0.2
    shot 22_importing
    if name=$(written_file "$work/import"); then
        sleep 0.5
        shot 23_complete_drive
        check_file drive "$work/import/$name" 'E:\\PUMP.HXF' "$work/controller/PUMP.HXF"
        grep -aq '^Import Type=157' "$work/import/$name" || fail "drive: Import Type is not 157"
    else
        fail "drive: no host import file in the import folder"
    fi
    click "${next[@]}"  # Finish
    finish "Finish after the drive import"
fi

# 3. An import folder that cannot be written: the wizard still ends on its completion page
#    and leaves nothing behind.
rm -rf "$work/import"/*
registry "$work/import/missing"
if start "HELVOR5|42|x|1000||$work/files/week.hxf"; then
    click "${next[@]}" 1.5
    shot 31_complete_unwritable
    [ -z "$(ls -A "$work/import")" ] || fail "unwritable: something was left in the import folder"
    click "${next[@]}"
    finish "Finish after the failed write"
fi

echo "screenshots in $shots"
[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "PASSED"
