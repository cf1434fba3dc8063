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

for tool in Xvfb xdotool import convert; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (install xvfb, xdotool and imagemagick)"
        exit 77
    fi
done

# In a sanitizer build: the X and font libraries keep memory until the process ends.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/lsan_suppressions.txt"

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

# A free display number of our own: Xvfb refuses a number that is taken, so try the next.
display=""
first=$((100 + $$ % 400))
for n in $(seq "$first" $((first + 40))); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do
        kill -0 "$xvfb_pid" 2>/dev/null || break
        xdotool getdisplaygeometry >/dev/null 2>&1 && break
        sleep 0.1
    done
    if kill -0 "$xvfb_pid" 2>/dev/null && xdotool getdisplaygeometry >/dev/null 2>&1; then
        display=":$n"
        break
    fi
    kill "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
done
[ -n "$display" ] || { echo "SKIPPED: Xvfb did not start"; exit 77; }

# The prefix: a host installation named by the registry.
mkdir -p "$work/prefix/h5/lang" "$shots"
rm -f "$shots"/*.png
mkdir -p "$work/import"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\software\\norvantis\\helvor5]\r\n"path"="%s/prefix/h5/"\r\n\r\n[HKEY_CURRENT_USER\\software\\norvantis\\helvor5]\r\n"importdir"="%s/import"\r\n' \
    "$work" "$work" >"$work/prefix/registry.reg"
export VESSILO_PREFIX=$work/prefix
cp "$program" "$work/bg_vessilo"  # its settings file lands beside it, not in the build
cd "$work" || exit 1

window=""
wx=0
wy=0
start() {
    ./bg_vessilo "$@" >"$work/app.log" 2>&1 &
    app_pid=$!
    window=""
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --name '^Data Import Assistant' 2>/dev/null | head -1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    if [ -z "$window" ]; then
        fail "no wizard window for $*: $(cat "$work/app.log")"
        xdotool search --name . getwindowname %@ 2>&1 | head -5
        return 1
    fi
    eval "$(xdotool getwindowgeometry --shell "$window")"
    wx=$X
    wy=$Y
    sleep 0.5
}

# Clicks at a point of the window's client area.
# (No --sync: it waits for a pointer motion that never comes when the pointer is already there.)
click() {
    xdotool mousemove $((wx + $1)) $((wy + $2)) sleep 0.05 click 1
    sleep "${3:-0.4}"
}

shot() {
    import -window root "$work/root.png" &&
        convert "$work/root.png" -crop "636x327+$wx+$wy" +repage "$shots/$1.png"
}

# Colour of one client-area pixel as "r,g,b".
pixel() {
    import -window root "$work/probe.png"
    convert "$work/probe.png" -crop "1x1+$((wx + $1))+$((wy + $2))" -depth 8 txt:- |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -1
}

# Confirms a message box: the pointer into it (keys go where the pointer is), then Return.
confirm() {
    local box
    box=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    if [ -z "$box" ]; then
        fail "no message box $1"
        return
    fi
    xdotool mousemove --window "$box" 20 20 sleep 0.1 key Return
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
    for _ in $(seq 150); do
        # The error page's icon sits at the page's top right corner.
        [ "$(pixel 600 70)" != "255,255,255" ] && break
        sleep 0.1
    done
    sleep 0.3
    shot 03_error_not_found
    click "${next[@]}"  # OK
    shot 04_instructions_again
    click "${exitb[@]}"
    finish "Exit after the error page"
fi

# 2. The window stays responsive while a device without importer walks 256 ports:
#    Cancel ends the run at the next dispatch.
if start "HELVOR5|42|x|4711"; then
    click "${next[@]}" 0.5
    click "${next[@]}" 0  # Cancel shares the place
    cancelled=""
    for _ in $(seq 30); do
        colour=$(pixel 586 66)  # rim of the red cancelled icon
        r=${colour%%,*}
        g=${colour#*,}
        g=${g%%,*}
        if [ "${r:-0}" -gt 150 ] && [ "${g:-255}" -lt 100 ]; then
            cancelled=yes
            break
        fi
        sleep 0.1
    done
    [ -n "$cancelled" ] || fail "Cancel did not end the run within 3 seconds"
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
box=""
for _ in $(seq 100); do
    box=$(xdotool search --onlyvisible --name '^Warning$' 2>/dev/null | head -1)
    [ -n "$box" ] && break
    sleep 0.1
done
if [ -z "$box" ]; then
    fail "no installation warning"
else
    sleep 0.3
    import -window root "$shots/12_installation_failed.png"
    [ -z "$(xdotool search --onlyvisible --name '^Data Import Assistant' 2>/dev/null)" ] ||
        fail "the wizard opened without an installation"
    confirm '^Warning$'
fi
finish "confirming the installation warning"

echo "screenshots in $shots"
[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "PASSED"
