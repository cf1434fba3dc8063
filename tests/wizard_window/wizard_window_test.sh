#!/usr/bin/env bash
# The real wizard window under Xvfb: starts bg_vessilo with a test prefix, clicks through the
# pages by the controls' positions and keeps a screenshot of every page reached.
# Usage: wizard_window_test.sh <bg_vessilo> <screenshot folder> [<libvessilo.so> <hxf-build-demo>]
# With the library and the demo builder it also runs a whole file import to the end.
# Exit 77 (skipped) when Xvfb or the X tools are missing.
set -u

program=$1
shots=$2
library=${3:-}
demo=${4:-}

source "$(dirname "$0")/../equipment/window_session/window_session.sh"
session_begin "$shots"

# The prefix: a host installation named by the registry.
mkdir -p "$work/prefix/h5/lang" "$work/import"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\software\\norvantis\\helvor5]\r\n"path"="%s/prefix/h5/"\r\n\r\n[HKEY_CURRENT_USER\\software\\norvantis\\helvor5]\r\n"importdir"="%s/import"\r\n' \
    "$work" "$work" >"$work/prefix/registry.reg"
export VESSILO_PREFIX=$work/prefix
cp "$program" "$work/bg_vessilo"  # its settings file lands beside it, not in the build
cd "$work" || exit 1

# Buttons share their places: Next, Cancel, OK and Finish at 530, Back at 415, Exit at 145.
next=(580 300)
back=(465 300)
exitb=(195 300)

# 1. A device the host names: instructions, the transfer, the error page, start over, Exit.
if start "HELVOR5|42|x|157"; then
    title=$(xdotool getwindowname "$window")
    [ "$title" = "Data Import Assistant (nuvaro Vessilo)" ] || fail "title: $title"
    shot 01_instructions
    click "${next[@]}" 0.3
    shot 02_doimport
    # Nothing answers: 257 attempts, each scanning the drives, before the error page shows
    # its warning icon at the page's top right corner.
    wait_pixel 592 79 180 is_yellow || fail "no error page within 180 seconds"
    sleep 0.3
    shot 03_error_not_found
    click "${next[@]}"  # OK
    shot 04_instructions_again
    click "${exitb[@]}"
    finish "Exit after the error page"
fi

# 2. The window stays responsive while a device without importer walks 256 ports:
#    Cancel ends the run at the next dispatch. With nothing to wait for, the walk lasts only
#    about a second, so Cancel follows Next closely (it shares the place).
if start "HELVOR5|42|x|4711"; then
    click "${next[@]}" 0.15
    click "${next[@]}" 0
    wait_pixel 586 66 5 is_red ||  # rim of the red cancelled icon
        fail "Cancel did not end the run within 5 seconds"
    shot 05_error_cancelled
    click "${exitb[@]}"
    finish "Exit after cancelling"
fi

# 3. The restricted wizard: device choice, a device, instructions, back.
if start "HELVOR5|42|x|-999"; then
    shot 06_selectmeter
    click 245 164  # second row of the device list
    click "${next[@]}"
    shot 07_instructions_from_choice
    click "${back[@]}"
    shot 08_selectmeter_again
    click "${exitb[@]}"
    finish "Exit on the device choice"
fi

# 4. The file import starts on the file page.
if start "HELVOR5|42|x|1000||/media/pump/H1.HXF"; then
    shot 09_selectfile
    click "${exitb[@]}"
    finish "Exit on the file page"
fi

# 5. A whole file import: the file page, the transfer, the completion page with its summary,
#    and the host import file in the import folder.
if [ -n "$library" ] && [ -n "$demo" ]; then
    cp "$library" "$work/"
    "$demo" "$work/demo.hxf" >/dev/null
    if start "HELVOR5|42|x|1000||$work/demo.hxf"; then
        click "${next[@]}" 0.2
        written=""
        for _ in $(seq 100); do
            written=$(ls "$work/import" 2>/dev/null | head -1)
            [ -n "$written" ] && break
            sleep 0.1
        done
        if [ -z "$written" ]; then
            fail "the file import wrote no host import file"
        else
            case "$written" in
                *.00042) ;;
                *) fail "host import file name: $written" ;;
            esac
        fi
        sleep 0.7
        shot 10_complete
        click "${next[@]}"  # Finish
        finish "Finish on the completion page"
    fi
fi

# 6. An illegal call shows its box over the open window; confirming it ends the program.
if start "HELVOR5|42|x|"; then
    sleep 0.5
    import -window root "$shots/11_illegal_call.png"
    confirm '^Info$'
    finish "confirming the illegal call"
fi

# 7. Without the host installation only the warning appears; confirming it ends the program.
mkdir -p "$work/empty"
VESSILO_PREFIX=$work/empty ./bg_vessilo "HELVOR5|42|x|157" >"$work/app.log" 2>&1 &
app_pid=$!
if ! wait_window '^Warning$' >/dev/null; then
    fail "no installation warning"
else
    sleep 0.3
    import -window root "$shots/12_installation_failed.png"
    [ -z "$(xdotool search --onlyvisible --name '^Data Import Assistant' 2>/dev/null)" ] ||
        fail "the wizard opened without an installation"
    confirm '^Warning$'
fi
finish "confirming the installation warning"

session_end
