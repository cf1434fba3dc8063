# shellcheck shell=bash
# One window session for the real-window tests: an Xvfb server of our own, the program under
# test in it, and the ways to drive and look at its window. Sourced by a test script:
#
#   source <this file>
#   session_begin <screenshot folder>   # tools, leak suppressions, work folder, Xvfb
#   start <args...>                     # ./bg_vessilo in the work folder, waits for its window
#   click X Y [pause]; shot NAME; pixel X Y; wait_pixel X Y SECONDS TEST; wait_window TITLE
#   confirm TITLE; finish LABEL; fail TEXT
#   session_end                         # the verdict and the exit status
#
# Xvfb picks a free display itself (-displayfd) and tells us which, so tests that run side by
# side never race for a display number. Exit 77 (skipped) when Xvfb or the X tools are missing.
# A script that starts further processes defines session_cleanup_hook; it runs at exit.

window_session_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

work=""
app_pid=""
xvfb_pid=""
window=""
wx=0
wy=0

session_cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    declare -F session_cleanup_hook >/dev/null && session_cleanup_hook
    session_stop_display
    [ -n "$work" ] && rm -rf "$work"
}

session_require_tools() {
    local tool
    for tool in Xvfb xdotool import convert; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIPPED: $tool is not installed (install xvfb, xdotool and imagemagick)"
            exit 77
        fi
    done
}

# In a sanitizer build: the X and font libraries keep memory until the process ends.
session_suppress_leaks() {
    export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$window_session_dir/lsan_suppressions.txt"
}

# Starts Xvfb on a display it chooses and exports DISPLAY once the server answers.
session_start_display() {
    local number="" _
    : >"$work/displayfd"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
        3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    # The number arrives as one line when the server is ready for connections.
    for _ in $(seq 100); do
        if [ "$(wc -l <"$work/displayfd")" -ge 1 ]; then
            number=$(head -1 "$work/displayfd" | tr -dc '0-9')
            break
        fi
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$number" ]; then
        echo "SKIPPED: Xvfb did not start: $(cat "$work/xvfb.log")"
        exit 77
    fi
    export DISPLAY=":$number"
    for _ in $(seq 50); do
        xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "SKIPPED: Xvfb on $DISPLAY does not answer: $(cat "$work/xvfb.log")"
    exit 77
}

session_stop_display() {
    [ -n "$xvfb_pid" ] || return 0
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
}

# Tools, leak suppressions, a fresh work folder (removed at exit), the screenshot folder
# emptied of old pictures, and the display.
session_begin() {
    shots=${1:-}
    [ -n "$shots" ] || { echo "session_begin: no screenshot folder given"; exit 2; }
    session_require_tools
    session_suppress_leaks
    work=$(mktemp -d)
    trap session_cleanup EXIT
    mkdir -p "$shots"
    rm -f "$shots"/*.png
    session_start_display
}

# Prints the first visible window whose title matches the pattern; waits up to `tries`
# tenths of a second (default 100).
wait_window() {
    local pattern=$1 tries=${2:-100} found="" _
    for _ in $(seq "$tries"); do
        found=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -1)
        [ -n "$found" ] && { echo "$found"; return 0; }
        sleep 0.1
    done
    return 1
}

# Starts ./bg_vessilo (a copy in the work folder, so that its settings file lands there) and
# waits for the wizard window; wx, wy become the client area's top left corner.
start() {
    ./bg_vessilo "$@" >"$work/app.log" 2>&1 &
    app_pid=$!
    if ! window=$(wait_window '^Data Import Assistant'); then
        fail "no wizard window for $*: $(cat "$work/app.log")"
        xdotool search --name . getwindowname %@ 2>&1 | head -5
        return 1
    fi
    eval "$(xdotool getwindowgeometry --shell "$window")"
    wx=$X
    wy=$Y
    sleep 0.5
}

# Clicks at a point of the window's client area, then pauses (default 0.4 s).
# "mousemove --sync" waits for the pointer to move, so it first leaves the spot: buttons share
# their places, and the next click often goes where the last one went.
click() {
    xdotool mousemove $((wx + $1 - 20)) $((wy + $2 - 20))
    xdotool mousemove --sync $((wx + $1)) $((wy + $2)) click 1
    sleep "${3:-0.4}"
}

# The window's client area as "$shots/NAME.png".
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

# Waits up to `seconds` for a client-area pixel to pass a test: a command given r g b.
wait_pixel() {
    local x=$1 y=$2 seconds=$3 test=$4 r g b
    local end=$((SECONDS + seconds))
    while :; do
        IFS=, read -r r g b <<<"$(pixel "$x" "$y")"
        "$test" "${r:-0}" "${g:-0}" "${b:-0}" && return 0
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
}
is_red() { [ "$1" -gt 150 ] && [ "$2" -lt 100 ]; }
is_yellow() { [ "$1" -gt 200 ] && [ "$2" -gt 150 ] && [ "$3" -lt 100 ]; }
is_not_white() { [ "$1,$2,$3" != "255,255,255" ]; }

# Confirms a message box: the pointer into it (keys go where the pointer is), then Return.
confirm() {
    local box
    if ! box=$(wait_window "$1" 10); then
        fail "no message box $1"
        return
    fi
    xdotool mousemove --window "$box" 20 20 sleep 0.1 key Return
}

# Waits up to 5 s for the program to end; it must end with status 0.
finish() {
    local status _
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
    [ "$status" -eq 0 ] || { fail "exit status $status: $1"; tail -20 "$work/app.log"; }
}

session_end() {
    echo "screenshots in $shots"
    [ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
    echo "PASSED"
    exit 0
}
