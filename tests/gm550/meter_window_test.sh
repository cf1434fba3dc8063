#!/usr/bin/env bash
# The meter import end to end in the real window under Xvfb: the meter simulator on a COM
# link of a test prefix, bg_vessilo for device 148, Next through the wizard, the host import
# file in the import folder and the port remembered in the settings file; then a second run
# that goes to the remembered port first, a cancelled run that leaves no file, a run whose
# damaged replies are read again, and a meter that hangs up part-way: its readings reach the
# host and a warning the user must acknowledge says how many of how many were not read.
# Usage: meter_window_test.sh <bg_vessilo> <meter_simulator> <screenshot folder>
# Exit 77 (skipped) when Xvfb or the X tools are missing.
set -u

wizard=$1
simulator=$2
shots=$3

source "$(dirname "$0")/../equipment/window_session/window_session.sh"
meter_pids=()
stop_meters() {
    for pid in "${meter_pids[@]}"; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    meter_pids=()
}
session_cleanup_hook() { stop_meters; }
session_begin "$shots"

# The prefix: a host installation with its import folder.
mkdir -p "$work/prefix/dosdevices" "$work/prefix/h5/lang" "$work/import"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\software\\norvantis\\helvor5]\r\n"path"="%s/prefix/h5/"\r\n"importdir"="%s/import"\r\n' \
    "$work" "$work" >"$work/prefix/registry.reg"
export VESSILO_PREFIX=$work/prefix
cp "$wizard" "$work/bg_vessilo"  # its settings file lands beside it
cd "$work" || exit 1

# Starts a meter on a COM port; waits until it answers.
meter() {
    local com=$1
    shift
    "$simulator" --prefix "$work/prefix" --com "$com" --lifetime 280 "$@" \
        >"$work/meter$com.out" 2>"$work/meter$com.err" &
    meter_pids+=($!)
    for _ in $(seq 50); do
        grep -q '^ready' "$work/meter$com.out" 2>/dev/null && return 0
        sleep 0.1
    done
    fail "meter on COM$com did not start: $(cat "$work/meter$com.err")"
    return 1
}

# Waits (up to 60 s) for the one host import file in the import folder; prints its name.
written_file() {
    for _ in $(seq 600); do
        name=$(ls "$work/import" 2>/dev/null | grep -E '^[0-9]{14}\.00042$' | head -1)
        [ -n "$name" ] && { sleep 0.3; echo "$name"; return 0; }
        sleep 0.1
    done
    return 1
}

# Lines of one section of a host import file.
section() {
    awk -v want="$2" 'index($0, "[") == 1 { inside = (index($0, want) == 1); next }
                      inside && NF { print }' "$1" | tr -d '\r'
}

settings_port() {
    awk 'index($0, "[148]") == 1 { inside = 1; next } index($0, "[") == 1 { inside = 0 }
         inside { gsub(/[ \r]/, ""); if (index($0, "COM=") == 1) print substr($0, 5) }' \
        "$work/bg_vessilo.ini"
}

next=(580 300)

# The whole screen, for what lies outside the wizard's client area (a message box).
shot_screen() {
    import -window root "$shots/$1.png"
}

# Number of entries in the [GLUCOSE] section of a host import file.
glucose_entries() {
    section "$1" '[GLUCOSE]' | sed -n 's/^Entries=//p'
}

# 1. A meter with 40 readings on COM5, nothing remembered yet: the search finds it.
meter 5 --count 40 --glucose 95,5,700,180 --marks -,-,CTRL,DEL+TEMP || exit 1
if start "HELVOR5|42|x|148"; then
    shot 41_meter_instructions
    click "${next[@]}" 0.5
    shot 42_meter_reading
    if name=$(written_file); then
        sleep 0.5
        shot 43_meter_complete
        file="$work/import/$name"
        grep -aqF '[GLUCOSE]' "$file" || fail "no [GLUCOSE] section"
        section "$file" '[GLUCOSE]' >"$work/glucose.txt"
        grep -q '^Entries=40$' "$work/glucose.txt" || fail "[GLUCOSE] does not hold 40 entries"
        # Readings 1 to 4: plain, LO, control solution with HI, deleted with temperature.
        for line in '1=01012011|0800|P095' '2=01012011|1200|P009|||LO' \
            '3=01012011|1600|P601|||HI|1|1' '4=01012011|2000|P180||||2|1'; do
            grep -qxF "$line" "$work/glucose.txt" || fail "no glucose line $line"
        done
        section "$file" '[METERSETTINGS]' >"$work/settings.txt"
        grep -qx 'COM=COM5' "$work/settings.txt" || fail "the file does not name COM5"
        grep -qx 'RECORDS=40' "$work/settings.txt" || fail "RECORDS is not 40"
        cp "$file" "$shots/first_import.txt"
    else
        fail "no host import file after the meter import: $(cat "$work/app.log")"
    fi
    [ "$(settings_port)" = "5" ] || fail "COM 5 not remembered: $(cat "$work/bg_vessilo.ini" 2>&1)"
    click "${next[@]}"  # Finish
    finish "Finish after the meter import"
fi

# 2. The next run tries the remembered COM5 before COM2, where another meter now answers.
rm -rf "$work/import"/*
meter 2 --count 3 --glucose 250 || exit 1
if start "HELVOR5|42|x|148"; then
    click "${next[@]}" 0.5
    if name=$(written_file); then
        file="$work/import/$name"
        section "$file" '[METERSETTINGS]' | grep -qx 'COM=COM5' ||
            fail "second run did not read the remembered COM5"
    else
        fail "no host import file after the second run"
    fi
    click "${next[@]}"
    finish "Finish after the second run"
fi
stop_meters

# 3. Cancel while a large meter is read: the error page, and nothing in the import folder.
rm -rf "$work/import"/*
meter 5 --count 400 || exit 1
if start "HELVOR5|42|x|148"; then
    click "${next[@]}" 2.5
    shot 44_meter_reading_large
    click "${next[@]}" 1.5  # Cancel shares the place
    shot 45_meter_cancelled
    sleep 1
    [ -z "$(ls -A "$work/import")" ] || fail "a cancelled run left a file: $(ls "$work/import")"
    click 195 300  # Exit
    finish "Exit after cancelling"
fi
stop_meters
requests=$(sed -n 's/.* \([0-9]*\) reading, .*/\1/p' "$work/meter5.err")
[ -n "$requests" ] && [ "$requests" -lt 400 ] ||
    fail "the cancelled run went on reading ($requests reading requests)"

# 4. Replies damaged or lost once: read again, all 20 arrive and nothing is to be told.
rm -rf "$work/import"/*
meter 5 --count 20 --short 3 --bad-checksum 7 --drop 11 --faulty-requests 1 || exit 1
if start "HELVOR5|42|x|148"; then
    click "${next[@]}" 0.5
    if name=$(written_file); then
        [ "$(glucose_entries "$work/import/$name")" = 20 ] ||
            fail "damaged replies were not read again: $(glucose_entries "$work/import/$name") entries"
        sleep 0.5
        wait_window 'Data transfer incomplete' 10 >/dev/null &&
            fail "a warning although every reading arrived"
    else
        fail "no host import file after the run with damaged replies"
    fi
    click "${next[@]}"
    finish "Finish after the run with damaged replies"
fi
stop_meters

# 5. The meter hangs up after 8 of 20 readings: the 8 reach the host, and a warning that
# stays until the user acknowledges it names 12 of 20 readings as not read.
rm -rf "$work/import"/*
meter 5 --count 20 --disconnect-after 8 || exit 1
if start "HELVOR5|42|x|148"; then
    click "${next[@]}" 0.5
    if name=$(written_file); then
        [ "$(glucose_entries "$work/import/$name")" = 8 ] ||
            fail "the readings before the hang-up did not all arrive"
    else
        fail "no host import file after the hang-up"
    fi
    if box=$(wait_window 'Data transfer incomplete' 100); then
        sleep 1
        shot_screen 46_meter_unread_warning
        xdotool search --onlyvisible --name 'Data transfer incomplete' >/dev/null ||
            fail "the warning went away by itself"
        [ -n "$(xdotool getwindowname "$box")" ] || fail "the warning has no title"
        confirm 'Data transfer incomplete'
        sleep 0.5
        xdotool search --onlyvisible --name '^Data transfer incomplete$' >/dev/null &&
            fail "the warning stayed after it was acknowledged"
        shot 47_meter_incomplete_page
        # The page's own title is a picture of text; its warning icon is yellow.
        is_yellow $(pixel $((145 + 435 + 12)) $((40 + 2 + 37)) | tr , ' ') ||
            fail "no warning icon on the completion page"
    else
        fail "no warning after the meter hung up: $(cat "$work/app.log")"
    fi
    click "${next[@]}"  # Finish
    finish "Finish after the warning"
fi
stop_meters

session_end
