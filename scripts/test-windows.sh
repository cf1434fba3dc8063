#!/usr/bin/env bash
# The Windows build under Wine: cross-builds (scripts/build-windows.sh), then runs in a fresh
# Wine prefix the core, library and Win32 platform test programs, the COM port test against the meter
# simulator of the Linux build on a pseudo-terminal linked as COM42, and compares the lines
# of vessilo.dll with those of libvessilo.so on files made by the HXF builder. Under Xvfb it
# then runs the Win32 toolkit tests and bg_vessilo.exe: the deliberate-fault build must show the program-error report and
# end with status 0, and whole transfers for devices 1000 (a named file), 157 (a file on a
# drive linked in dosdevices) and 148 (the meter simulator on COM42) must each leave the same
# host import file as the Linux bg_vessilo for the same input, apart from the moment.
# Needs scripts/install-windows-deps.sh and scripts/install-deps.sh first.
set -uo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
win="${BUILD_DIR:-$top/build-windows}"
linux="${LINUX_BUILD_DIR:-$top/build-windows-linux}"
jobs="${JOBS:-2}"
passed=0
failed=0
pass() { passed=$((passed + 1)); echo "PASS $1"; }
fail() { failed=$((failed + 1)); echo "FAIL $1"; }

mkdir -p "$win"
BUILD_DIR="$win" JOBS="$jobs" bash "$top/scripts/build-windows.sh" >"$win/build.log" 2>&1 || {
  tail -40 "$win/build.log"; echo "0 passed, 1 failed"; exit 1; }

# What the deliverables bring along: vessilo.dll exports the functions of its header by their
# plain names and nothing else; neither needs a runtime DLL of the toolchain beside it.
objdump=x86_64-w64-mingw32-objdump
declared=$(sed -n 's/^VESSILO_API .* VESSILO_CALL \([A-Za-z]*\)(.*/\1/p' "$top/history_parser/include/vessilo.h" | sort)
exported=$($objdump -p "$win/bin/vessilo.dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
           sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p' | sort)
if [ -n "$declared" ] && [ "$declared" = "$exported" ]; then
  pass "vessilo.dll exports exactly its $(echo "$declared" | wc -l) functions"
else
  fail "vessilo.dll exports"; diff <(echo "$declared") <(echo "$exported")
fi
for file in vessilo.dll bg_vessilo.exe; do
  foreign=$($objdump -p "$win/bin/$file" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort -u |
            grep -viE '^(kernel32|msvcrt|user32|gdi32|advapi32|shell32|comctl32|comdlg32|ole32|windowscodecs)\.dll$')
  if [ -z "$foreign" ]; then
    pass "$file needs only system DLLs"
  else
    fail "$file needs $(echo $foreign)"
  fi
done

cmake -S "$top" -B "$linux" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESSILO_BENCH=OFF >/dev/null &&
  cmake --build "$linux" -j "$jobs" --target vessilo hxfdump meter_simulator bg_vessilo hxf-build-demo >/dev/null || {
  echo "test-windows: the Linux build failed"; echo "0 passed, 1 failed"; exit 1; }
g++ -std=c++17 -O1 -I"$top" "$top/tests/windows/hxf_samples.cpp" \
  "$top/tests/equipment/hxf_builder/hxf_builder.cpp" "$top/tests/equipment/hxf_builder/demo_file.cpp" \
  -o "$linux/hxf_samples" || { echo "0 passed, 1 failed"; exit 1; }

work="$(mktemp -d /tmp/vessilo-windows-XXXXXX)"
export WINEPREFIX="$work/prefix" WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all WINEARCH=win64
unset DISPLAY
meter_pid=""
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$meter_pid" ] && kill "$meter_pid" 2>/dev/null && wait "$meter_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wineserver -k 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
wineboot -i >/dev/null 2>&1
wineserver -w
bin="$win/bin"

# The meter on COM42: three readings of 95 mg/dl, as the COM port test expects.
"$linux/bin/meter_simulator" --prefix "$WINEPREFIX" --com 42 --count 3 --glucose 95 >"$work/meter.out" 2>&1 &
meter_pid=$!
for _ in $(seq 100); do grep -q '^ready' "$work/meter.out" && break; sleep 0.1; done

for program in core_tests history_parser_tests win32_platform_tests; do
  if VESSILO_TEST_METER_COM=42 wine "$bin/$program.exe" --gtest_brief=1 >"$work/$program.log" 2>&1; then
    pass "$program ($(grep -o '[0-9]* tests\? from' "$work/$program.log" | head -1 | cut -d' ' -f1) tests)"
  else
    fail "$program"; grep -B2 -A12 "Failure$\|FAILED  \]" "$work/$program.log" | head -80
  fi
done
if grep -q "Win32SerialPort.MeterAnswersOnALinkedComPort" "$work/win32_platform_tests.log" &&
   grep -q "SKIPPED.*MeterAnswers" "$work/win32_platform_tests.log"; then
  fail "COM port test skipped: the meter simulator did not start"; cat "$work/meter.out"
fi

# The same lines from both builds of the library, and the same verdict.
mkdir -p "$work/samples"
"$linux/hxf_samples" "$work/samples"
for file in "$work"/samples/*.hxf; do
  name="$(basename "$file")"
  (cd "$linux/bin" && ./hxfdump "$file" >"$work/$name.linux" 2>/dev/null); linux_status=$?
  wine "$bin/hxfdump.exe" "Z:${file//\//\\}" >"$work/$name.windows" 2>/dev/null; windows_status=$?
  if [ "$linux_status" = "$windows_status" ] && cmp -s "$work/$name.linux" "$work/$name.windows"; then
    pass "library lines $name ($(wc -l <"$work/$name.linux") lines, status $linux_status)"
  else
    fail "library lines $name (status $linux_status vs $windows_status)"
    diff "$work/$name.linux" "$work/$name.windows" | head -10
  fi
done

# --- bg_vessilo.exe in a real window under Xvfb -------------------------------------------
display=""
first=$((500 + $$ % 300))
for n in $(seq "$first" $((first + 40))); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$n"
  for _ in $(seq 50); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if xdotool getdisplaygeometry >/dev/null 2>&1; then display=":$n"; break; fi
  kill "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
done
shots="$win/screenshots"
mkdir -p "$shots"
if [ -z "$display" ]; then
  fail "Xvfb did not start: no window tests"
else
  # The console programs above ran without a display, and a Wine server still alive from them
  # would give the window programs no desktop (a message box then fails at once): a new one.
  wineserver -k 2>/dev/null
  wineserver -w
  if wine "$bin/win32_toolkit_tests.exe" --gtest_brief=1 >"$work/win32_toolkit_tests.log" 2>&1; then
    pass "win32_toolkit_tests ($(grep -o '[0-9]* tests\? from' "$work/win32_toolkit_tests.log" | head -1 | cut -d' ' -f1) tests)"
  else
    fail "win32_toolkit_tests"; grep -B2 -A12 "Failure$\|FAILED  \]" "$work/win32_toolkit_tests.log" | head -60
  fi
  drive_c="$WINEPREFIX/drive_c"
  mkdir -p "$drive_c/vessilo" "$drive_c/h5/lang" "$drive_c/import" "$drive_c/data" "$work/stick"
  cp "$bin/bg_vessilo.exe" "$bin/bg_vessilo_fault.exe" "$bin/vessilo.dll" "$drive_c/vessilo/"
  "$linux/bin/hxf-build-demo" "$drive_c/data/demo.hxf" >/dev/null
  cp "$drive_c/data/demo.hxf" "$work/stick/H1.HXF"
  ln -s "$work/stick" "$WINEPREFIX/dosdevices/e:"
  wine reg add 'HKLM\software\norvantis\helvor5' /v path /t REG_SZ /d 'C:\h5\' /f >/dev/null 2>&1
  wine reg add 'HKCU\software\norvantis\helvor5' /v importdir /t REG_EXPAND_SZ /d 'C:\import' /f >/dev/null 2>&1

  # The Linux wizard's prefix: the same drives and port, its own import folder.
  linux_prefix="$work/linux-prefix"
  mkdir -p "$linux_prefix/dosdevices" "$work/linux-import" "$work/linux-program"
  ln -s "$drive_c" "$linux_prefix/dosdevices/c:"
  ln -s "$work/stick" "$linux_prefix/dosdevices/e:"
  ln -s "$(readlink "$WINEPREFIX/dosdevices/com42")" "$linux_prefix/dosdevices/com42"
  printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\software\\norvantis\\helvor5]\r\n"path"="C:\\\\h5\\\\"\r\n\r\n[HKEY_CURRENT_USER\\software\\norvantis\\helvor5]\r\n"importdir"="%s"\r\n' \
    "$work/linux-import" >"$linux_prefix/registry.reg"
  cp "$linux/bin/bg_vessilo" "$linux/bin/libvessilo.so" "$work/linux-program/"

  # Starts a wizard (the command and its arguments), waits for its window; sets wx, wy.
  wx=0; wy=0
  start_wizard() {
    "$@" >"$work/app.log" 2>&1 &
    app_pid=$!
    local window=""
    for _ in $(seq 150); do
      window=$(xdotool search --onlyvisible --name '^Data Import Assistant' 2>/dev/null | head -1)
      [ -n "$window" ] && break
      sleep 0.1
    done
    [ -n "$window" ] || return 1
    eval "$(xdotool getwindowgeometry --shell "$window")"
    wx=$X; wy=$Y
    sleep 1
  }
  click() { xdotool mousemove $((wx + $1)) $((wy + $2)) sleep 0.1 click 1; sleep "${3:-0.5}"; }
  # Waits up to $2 seconds for the process to end; its status, or 124 when it did not.
  wait_end() {
    for _ in $(seq $(($2 * 10))); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$1" 2>/dev/null; then kill "$1"; wait "$1" 2>/dev/null; return 124; fi
    wait "$1"
  }
  # One whole transfer: Next, the host import file, a screenshot, Finish, status 0.
  transfer() { # name folder command...
    local name=$1 folder=$2 written=""
    shift 2
    if ! start_wizard "$@"; then echo "no wizard window for $name: $(cat "$work/app.log")"; return 1; fi
    if [ -n "${PICK:-}" ]; then
      # The file page's Select button and the system's open-file dialog.
      click 575 191 0.2
      local dialog=""
      for _ in $(seq 100); do
        dialog=$(xdotool search --onlyvisible --name '^Bitte Datei' 2>/dev/null | head -1)
        [ -n "$dialog" ] && break
        sleep 0.1
      done
      [ -n "$dialog" ] || { echo "$name: no open-file dialog"; return 1; }
      sleep 0.5
      import -window root "$shots/${name}_dialog.png" 2>/dev/null
      xdotool type --delay 20 "$PICK"
      xdotool key Return
      sleep 1
    fi
    click 580 300
    for _ in $(seq 600); do
      written=$(ls "$folder" 2>/dev/null | head -1)
      [ -n "$written" ] && break
      sleep 0.1
    done
    sleep 1
    import -window root "$shots/$name.png" 2>/dev/null
    click 580 300
    wait_end "$app_pid" 10; local status=$?
    app_pid=""
    [ -n "$written" ] || { echo "$name wrote no host import file"; return 1; }
    [ "$status" -eq 0 ] || { echo "$name ended with status $status"; return 1; }
  }
  # The host import files of both builds, apart from the moment in name and header.
  same_import() { # name
    local w l
    w=$(ls "$drive_c/import"/* 2>/dev/null | head -1)
    l=$(ls "$work/linux-import"/* 2>/dev/null | head -1)
    if [ -z "$w" ] || [ -z "$l" ]; then fail "$1: a host import file is missing"; return; fi
    if [ "${w##*.}" != "${l##*.}" ]; then fail "$1: file numbers ${w##*.} and ${l##*.}"; return; fi
    if diff <(sed 's/Time of Import=[0-9]*/Time of Import=/; s/Date of Import=[0-9]*/Date of Import=/' "$w") \
            <(sed 's/Time of Import=[0-9]*/Time of Import=/; s/Date of Import=[0-9]*/Date of Import=/' "$l") >"$work/import.diff"; then
      pass "$1: identical host import files ($(tr '\r' '\n' <"$w" | grep -c .) lines)"
    else
      fail "$1: the host import files differ"; head -20 "$work/import.diff"
    fi
    rm -f "$drive_c/import"/* "$work/linux-import"/*
  }

  # The deliberate fault: the report in a box titled "Error", then status 0.
  (cd "$drive_c/vessilo" && exec wine bg_vessilo_fault.exe "HELVOR5|42|x|1000") >"$work/fault.out" 2>"$work/fault.err" &
  fault_pid=$!
  box=""
  for _ in $(seq 150); do
    box=$(xdotool search --onlyvisible --name '^Error$' 2>/dev/null | head -1)
    [ -n "$box" ] && break
    sleep 0.1
  done
  sleep 0.5
  import -window root "$shots/fault_report.png" 2>/dev/null
  if [ -n "$box" ]; then
    # Without a window manager there is no activation; the box has the focus already.
    xdotool windowfocus "$box" 2>/dev/null
    xdotool key Return
  fi
  wait_end "$fault_pid" 20; fault_status=$?
  if [ -n "$box" ] && [ "$fault_status" -eq 0 ] && grep -q '^Error Code:      -1073741676' "$work/fault.err" &&
     grep -q '^Error Message:   Division by zero $' "$work/fault.err"; then
    pass "deliberate division by zero: report with code -1073741676, status 0"
  else
    fail "deliberate division by zero (box '${box}', status $fault_status)"; cat "$work/fault.err"
  fi

  for device in 1000 157 148; do
    # Device 1000 on Windows: the file is picked in the open-file dialog, in place of the one
    # the host named.
    pick=""
    case $device in
      1000) invocation='HELVOR5|42|x|1000||C:\data\demo.hxf'; pick='C:\data\demo.hxf' ;;
      *) invocation="HELVOR5|42|x|$device" ;;
    esac
    windows_invocation=${invocation/demo.hxf/named-by-host.hxf}
    if PICK="$pick" transfer "windows_$device" "$drive_c/import" \
         sh -c 'cd "$1" && exec wine bg_vessilo.exe "$2"' _ "$drive_c/vessilo" "$windows_invocation" &&
       transfer "linux_$device" "$work/linux-import" \
         env VESSILO_PREFIX="$linux_prefix" "$work/linux-program/bg_vessilo" "$invocation"; then
      same_import "device $device"
    else
      fail "device $device: the transfer did not complete"
      rm -f "$drive_c/import"/* "$work/linux-import"/*
    fi
  done
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
