#!/usr/bin/env bash
# The report in a real browser. The batch importer writes the page and the JSON export of the
# same import for the demo history (English, Dutch, German, French), a damaged history, the
# full-capacity history over 14, 90 and all days, and a serial meter (the simulator on a
# pseudo-terminal), in mg/dL and in mmol/L; headless Chromium renders each page from a
# file:// URL. Its DOM dumps are checked against figures worked out again from the JSON. The
# page is printed to PDF on A4 and Letter in every language: the first PDF page must hold the
# whole first page and nothing of the logbook. Page sizes are held to their limits.
# Screenshots, and the printed first pages as pictures, stay in OUTPUT/screenshots to be
# looked at. Skips (77) without Chromium or poppler-utils.
#
# usage: report_browser_test.sh VESSILO_IMPORT REPORT_SAMPLE METER_SIMULATOR CHECK_REPORT_PY OUTPUT
set -u
batch=$1
sample=$2
simulator=$3
checker=$4
out=$5
print_checker=$(dirname "$checker")/check_print.py

browser=$(command -v chromium || command -v chromium-browser || true)
if [[ -z "$browser" ]] || ! command -v pdftotext >/dev/null || ! command -v pdftoppm >/dev/null; then
  echo "SKIP: chromium or poppler-utils is not installed (scripts/install-deps.sh installs them)"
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

# NAME [screenshot] [CHECKER OPTIONS...]: renders NAME.html and checks its DOM against
# NAME.json for the period and unit the options name; "screenshot" asks for one too.
check_page() {
  local name=$1 shot=
  shift
  if [[ "${1:-}" == screenshot ]]; then
    shift
    browse "$name-shot" --window-size=1100,2400 --screenshot="$out/screenshots/$name.png" \
      "file://$out/$name.html" >/dev/null &
    shot=$!
  fi
  browse "$name" --dump-dom "file://$out/$name.html" >"$out/$name.dom"
  python3 "$checker" "$out/$name.json" "$out/$name.dom" "$@" ||
    fail "$name: the page and the JSON disagree"
  if [[ -n "$shot" ]]; then
    wait "$shot"
    [[ -s "$out/screenshots/$name.png" ]] || fail "$name: no screenshot"
  fi
}

# NAME PAPER: prints NAME.html (checked before) on A4 or Letter (Chromium's own default) and
# checks that the first PDF page holds the whole first page; that page stays as a picture.
check_print() {
  local name=$1 paper=$2 page=$out/$1.html
  if [[ $paper == A4 ]]; then
    sed 's|</head>|<style>@page{size:A4}</style></head>|' "$out/$name.html" >"$out/$name-a4.html"
    page=$out/$name-a4.html
  fi
  browse "$name-print" --no-pdf-header-footer --print-to-pdf="$out/$name-$paper.pdf" \
    "file://$page" >/dev/null
  pdfinfo "$out/$name-$paper.pdf" | grep -qi "($paper)" || fail "$name: not printed on $paper"
  pdftotext -f 1 -l 1 "$out/$name-$paper.pdf" "$out/$name-$paper.1.txt"
  pdftotext -f 2 -l 2 "$out/$name-$paper.pdf" "$out/$name-$paper.2.txt"
  python3 "$print_checker" "$out/$name.dom" "$out/$name-$paper.1.txt" "$out/$name-$paper.2.txt" ||
    fail "$name: page one does not print on one $paper page"
  pdftoppm -f 1 -l 1 -r 60 -png -singlefile "$out/$name-$paper.pdf" \
    "$out/screenshots/$name-$paper-page1"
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

size() { stat -c %s "$out/$1.html"; }

for kind in demo damaged full sparse; do
  "$sample" $kind "$out/$kind.hxf" || fail "no $kind history file"
done
import demo 0 --units mg/dL HELVOR5 1 "$out/demo.hxf"
import demo-nl 0 --language nl --units mmol/L HELVOR5 1 "$out/demo.hxf"
import demo-de 0 --language de --units mg/dL HELVOR5 1 "$out/demo.hxf"
import demo-fr 0 --language fr --units mmol/L HELVOR5 1 "$out/demo.hxf"
import damaged 3 --units mg/dL HELVOR5 1 "$out/damaged.hxf"
import damaged-it 3 --language it --units mmol/L HELVOR5 1 "$out/damaged.hxf"
check_page demo screenshot --units mg/dL
check_page demo-nl screenshot --units mmol/L
check_page demo-de --units mg/dL
check_page demo-fr --units mmol/L
check_page damaged screenshot --units mg/dL
check_page damaged-it --units mmol/L
# Page one on one printed page, A4 and Letter, in every language.
for page in demo demo-nl demo-de demo-fr damaged-it; do
  check_print "$page" A4
  check_print "$page" Letter
done

# The full-capacity history (a year) over 14, 90 and all days, in both units.
for days in 14 90 all; do
  for units in mg/dL mmol/L; do
    name=full-$days-${units%%/*}
    import "$name" 0 --days "$days" --units "$units" HELVOR5 1 "$out/full.hxf"
    # The browser parses the 14 days' pages; the longer ones are checked as written.
    if [[ $days == 14 ]]; then
      check_page "$name" --days "$days" --units "$units"
    else
      python3 "$checker" "$out/$name.json" "$out/$name.html" --days "$days" --units "$units" ||
        fail "$name: the page and the JSON disagree"
    fi
  done
done
check_print full-14-mmol A4
[[ $(size full-14-mg) -lt 300000 ]] || fail "the 14-day page of a year is $(size full-14-mg) bytes"
[[ $(size full-all-mg) -lt 5000000 ]] || fail "the page of a whole year is $(size full-all-mg) bytes"
# Linear in the period: a day of the year's page costs no more than a day of the 90 days'.
[[ $(($(size full-all-mg) / 365)) -le $(($(size full-90-mg) * 11 / 10 / 90)) ]] ||
  fail "the year's page grows faster than its days"
# Basal records 59 days apart (a damaged clock or long pauses): small pages for any period.
import sparse 0 --days all HELVOR5 1 "$out/sparse.hxf"
[[ $(size sparse) -lt 5000000 ]] || fail "basal records far apart give a page of $(size sparse) bytes"
python3 "$checker" "$out/sparse.json" "$out/sparse.html" --days all >"$out/sparse.check" ||
  fail "sparse: the page and the JSON disagree: $(grep FAIL "$out/sparse.check" | head -5)"
import sparse-14 0 HELVOR5 1 "$out/sparse.hxf"
[[ $(size sparse-14) -lt 100000 ]] || fail "the default page of far-apart records is $(size sparse-14) bytes"
echo "sizes: full 14 days $(size full-14-mg), 90 days $(size full-90-mg), all $(size full-all-mg);" \
  "sparse all $(size sparse), 14 days $(size sparse-14)"

# A meter over five days with readings low, in range and high, one of control solution;
# read twice, for a page in each unit.
for units in mg/dL mmol/L; do
  name=meter-${units%%/*}
  "$simulator" --prefix "$out/prefix" --com 3 --lifetime 60 --count 24 --step 300 \
    --start "2026-02-01 07:00" --glucose 95,180,45,250,130,62 --marks -,-,-,CTRL \
    >"$out/$name.sim" 2>&1 &
  meter=$!
  for _ in $(seq 100); do grep -q '^ready' "$out/$name.sim" && break; sleep 0.05; done
  import "$name" 0 --units "$units" --device 148 --port 3 HELVOR5 2
  kill "$meter" 2>/dev/null
  wait "$meter" 2>/dev/null
  meter=
done
check_page meter-mg screenshot --units mg/dL
check_page meter-mmol --units mmol/L
check_print meter-mmol Letter

# The damaged file's unreadable records are named on its page; the demo has none.
grep -q '<table class="problems">' "$out/damaged.dom" || fail "the damaged page lists no problems"
grep -q '<table class="problems">' "$out/demo.dom" && fail "the demo page lists problems"
grep -q '<html lang="de">' "$out/demo-de.dom" && grep -q 'Glukose' "$out/demo-de.dom" ||
  fail "the German page is not German"
# Without --language the wizard's choice holds; with nothing else set, the user's locale.
# The unit follows the locale too.
LANG=fr_FR.UTF-8 LC_ALL= LC_MESSAGES= LC_MEASUREMENT= "$batch" --no-host-file --report "$out/fr.html" \
  HELVOR5 1 "$out/demo.hxf" >/dev/null 2>&1
grep -q '<html lang="fr">' "$out/fr.html" || fail "a French locale did not give a French page"
grep -q 'id="unit">mg/dL' "$out/fr.html" || fail "a French locale did not give mg/dL"
LANG=en_GB.UTF-8 LC_ALL= LC_MESSAGES= LC_MEASUREMENT= "$batch" --no-host-file --report "$out/gb.html" \
  HELVOR5 1 "$out/demo.hxf" >/dev/null 2>&1
grep -q 'id="unit">mmol/L' "$out/gb.html" || fail "a British locale did not give mmol/L"
# Self-contained: nothing is fetched from anywhere, no script runs.
for page in demo damaged meter-mg full-all-mg; do
  grep -Eiq '<script|<link|<img|<iframe|src=|url\((["'\'']?)(https?:|//|file:)' "$out/$page.html" &&
    fail "$page: the page refers to something outside itself"
done
# Usage errors: a language without texts, a page without a name, a wrong unit or period.
for wrong in "--language es" "--language" "--report -" "--units mmol/dL" "--days 0" "--days x" \
  "--from 2026-02-30" "--from 2026-03-02 --to 2026-03-01" "--days 3 --from 2026-03-01 --to 2026-03-05"; do
  # shellcheck disable=SC2086
  "$batch" --no-host-file $wrong --report "$out/x.html" HELVOR5 1 "$out/demo.hxf" >/dev/null 2>"$out/usage.err"
  status=$?
  [[ $status -eq 2 ]] || fail "\"$wrong\": status $status, not 2"
done
grep -q -- "--language must be en, de, fr, it or nl" <("$batch" --language es HELVOR5 1 x 2>&1) ||
  fail "no reason given for a wrong --language"
grep -q -- "--from is after --to" <("$batch" --from 2026-03-02 --to 2026-03-01 HELVOR5 1 x 2>&1) ||
  fail "no reason given for a period that ends before it starts"
# A page that cannot be written leaves nothing behind and says so.
"$batch" --no-host-file --json "$out/none.json" --report "$out/no folder/r.html" HELVOR5 1 \
  "$out/demo.hxf" >/dev/null 2>"$out/none.err" && fail "an unwritable page reported success"
[[ -e "$out/none.json" ]] && fail "a failed page left the JSON behind"

echo "screenshots: $out/screenshots"
[[ $failures -eq 0 ]]
