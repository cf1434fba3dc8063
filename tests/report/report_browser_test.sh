#!/usr/bin/env bash
# The report in a real browser. The batch importer writes the page and the JSON export of the
# same import for the demo history (English and German), a damaged history and a serial meter
# (the simulator on a pseudo-terminal); headless Chromium renders each page from a file://
# URL. Its DOM dumps are checked against figures worked out again from the JSON, and its
# screenshots stay in OUTPUT/screenshots to be looked at. Skips (77) without Chromium.
#
# usage: report_browser_test.sh VESSILO_IMPORT REPORT_SAMPLE METER_SIMULATOR CHECK_REPORT_PY OUTPUT
set -u
batch=$1
sample=$2
simulator=$3
checker=$4
out=$5

browser=$(command -v chromium || command -v chromium-browser || true)
if [[ -z "$browser" ]]; then
  echo "SKIP: chromium is not installed (scripts/install-deps.sh installs it)"
  exit 77
fi

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

rm -rf "$out"
mkdir -p "$out/screenshots" "$out/prefix/dosdevices" "$out/profile"
meter=
trap '[ -n "$meter" ] && kill "$meter" 2>/dev/null; rm -rf "$out/profile"' EXIT
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\software\\norvantis\\helvor5]\r\n"importdir"="%s"\r\n' \
  "$out" >"$out/prefix/registry.reg"
export VESSILO_PREFIX=$out/prefix
export SOURCE_DATE_EPOCH=1767225600

# No network here: the flags keep Chromium from trying. PROFILE names a fresh profile, so
# that two browsers can run side by side.
browse() {
  local profile=$1
  shift
  "$browser" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$out/profile/$profile" --hide-scrollbars "$@" 2>>"$out/chromium-$profile.log"
}

# NAME: renders NAME.html, checks its DOM against NAME.json; a second argument asks for
# a screenshot too.
check_page() {
  local name=$1 shot=
  if [[ "${2:-}" == screenshot ]]; then
    browse "$name-shot" --window-size=1100,5200 --screenshot="$out/screenshots/$name.png" \
      "file://$out/$name.html" >/dev/null &
    shot=$!
  fi
  browse "$name" --dump-dom "file://$out/$name.html" >"$out/$name.dom"
  python3 "$checker" "$out/$name.json" "$out/$name.dom" || fail "$name: the page and the JSON disagree"
  if [[ -n "$shot" ]]; then
    wait "$shot"
    [[ -s "$out/screenshots/$name.png" ]] || fail "$name: no screenshot"
  fi
}

# import NAME STATUS ARGS...: the batch importer writes NAME.json and NAME.html.
import() {
  local name=$1 expected=$2
  shift 2
  "$batch" --no-host-file --json "$out/$name.json" --report "$out/$name.html" "$@" \
    >"$out/$name.out" 2>"$out/$name.err"
  local status=$?
  [[ $status -eq $expected ]] || fail "$name: status $status, not $expected: $(cat "$out/$name.err")"
  grep -qx "$out/$name.html" "$out/$name.out" || fail "$name: the page is not among the results"
}

"$sample" demo "$out/demo.hxf" && "$sample" damaged "$out/damaged.hxf" || fail "no history files"
import demo 0 HELVOR5 1 "$out/demo.hxf"
import damaged 3 HELVOR5 1 "$out/damaged.hxf"
import demo-de 0 --language de HELVOR5 1 "$out/demo.hxf"
check_page demo screenshot
check_page damaged screenshot
check_page demo-de

# A meter over five days with readings low, in range and high, one of control solution.
"$simulator" --prefix "$out/prefix" --com 3 --lifetime 60 --count 24 --step 300 \
  --start "2026-02-01 07:00" --glucose 95,180,45,250,130,62 --marks -,-,-,CTRL >"$out/meter.sim" 2>&1 &
meter=$!
for _ in $(seq 100); do grep -q '^ready' "$out/meter.sim" && break; sleep 0.05; done
import meter 0 --device 148 --port 3 HELVOR5 2
kill "$meter" 2>/dev/null
wait "$meter" 2>/dev/null
meter=
check_page meter screenshot

# The damaged file's unreadable records are named on its page; the demo has none.
grep -q '<table class="problems">' "$out/damaged.dom" || fail "the damaged page lists no problems"
grep -q '<table class="problems">' "$out/demo.dom" && fail "the demo page lists problems"
grep -q '<html lang="de">' "$out/demo-de.dom" && grep -q 'Zusammenfassung' "$out/demo-de.dom" ||
  fail "the German page is not German"
# Without --language the wizard's choice holds; with nothing else set, the user's locale.
LANG=fr_FR.UTF-8 LC_ALL= LC_MESSAGES= "$batch" --no-host-file --report "$out/fr.html" HELVOR5 1 \
  "$out/demo.hxf" >/dev/null 2>&1
grep -q '<html lang="fr">' "$out/fr.html" || fail "a French locale did not give a French page"
# Self-contained: nothing is fetched from anywhere, no script runs.
for page in demo damaged meter; do
  grep -Eiq '<script|<link|<img|<iframe|src=|url\((["'\'']?)(https?:|//|file:)' "$out/$page.html" &&
    fail "$page: the page refers to something outside itself"
done
# Usage errors: a language without texts, a page without a name.
for wrong in "--language es" "--language" "--report -"; do
  # shellcheck disable=SC2086
  "$batch" --no-host-file $wrong HELVOR5 1 "$out/demo.hxf" >/dev/null 2>"$out/usage.err"
  status=$?
  [[ $status -eq 2 ]] || fail "\"$wrong\": status $status, not 2"
done
grep -q -- "--language must be en, de, fr, it or nl" <("$batch" --language es HELVOR5 1 x 2>&1) ||
  fail "no reason given for a wrong --language"
# A page that cannot be written leaves nothing behind and says so.
"$batch" --no-host-file --json "$out/none.json" --report "$out/no folder/r.html" HELVOR5 1 \
  "$out/demo.hxf" >/dev/null 2>"$out/none.err" && fail "an unwritable page reported success"
[[ -e "$out/none.json" ]] && fail "a failed page left the JSON behind"

echo "screenshots: $out/screenshots"
[[ $failures -eq 0 ]]
