#!/usr/bin/env bash
# The Windows build under Wine: cross-builds (scripts/build-windows.sh), then runs in a fresh
# Wine prefix the core and Win32 platform test programs, the COM port test against the meter
# simulator of the Linux build on a pseudo-terminal linked as COM42, and compares the lines
# of vessilo.dll with those of libvessilo.so on files made by the HXF builder.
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

BUILD_DIR="$win" JOBS="$jobs" bash "$top/scripts/build-windows.sh" >"$top/.windows-build.log" 2>&1 || {
  tail -40 "$top/.windows-build.log"; echo "0 passed, 1 failed"; exit 1; }
rm -f "$top/.windows-build.log"
cmake -S "$top" -B "$linux" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESSILO_BENCH=OFF >/dev/null &&
  cmake --build "$linux" -j "$jobs" --target vessilo hxfdump meter_simulator >/dev/null || {
  echo "test-windows: the Linux build failed"; echo "0 passed, 1 failed"; exit 1; }
g++ -std=c++17 -O1 -I"$top" "$top/tests/windows/hxf_samples.cpp" \
  "$top/tests/equipment/hxf_builder/hxf_builder.cpp" "$top/tests/equipment/hxf_builder/demo_file.cpp" \
  -o "$linux/hxf_samples" || { echo "0 passed, 1 failed"; exit 1; }

work="$(mktemp -d /tmp/vessilo-windows-XXXXXX)"
export WINEPREFIX="$work/prefix" WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all WINEARCH=win64
unset DISPLAY
meter_pid=""
cleanup() {
  [ -n "$meter_pid" ] && kill "$meter_pid" 2>/dev/null && wait "$meter_pid" 2>/dev/null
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

for program in core_tests win32_platform_tests; do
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
  wine "$bin/line_dump.exe" "Z:${file//\//\\}" >"$work/$name.windows" 2>/dev/null; windows_status=$?
  if [ "$linux_status" = "$windows_status" ] && cmp -s "$work/$name.linux" "$work/$name.windows"; then
    pass "library lines $name ($(wc -l <"$work/$name.linux") lines, status $linux_status)"
  else
    fail "library lines $name (status $linux_status vs $windows_status)"
    diff "$work/$name.linux" "$work/$name.windows" | head -10
  fi
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
