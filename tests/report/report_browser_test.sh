#!/usr/bin/env bash
# The report in a real browser: the pages of the demo history (English and German) and of a
# damaged one are rendered by headless Chromium from file:// URLs; its DOM dumps are checked
# against the JSON exports of the same imports, and its screenshots stay in OUTPUT/ to be
# looked at. Skips (77) when Chromium is not installed.
#
# usage: report_browser_test.sh REPORT_SAMPLE CHECK_REPORT_PY OUTPUT
set -euo pipefail
sample=$1
checker=$2
out=$3

browser=$(command -v chromium || command -v chromium-browser || true)
if [[ -z "$browser" ]]; then
  echo "SKIP: chromium is not installed (scripts/install-deps.sh installs it)"
  exit 77
fi
rm -rf "$out"
mkdir -p "$out/screenshots"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT

# No network here: the flags keep Chromium from trying; a fresh profile for every run.
run_browser() {
  "$browser" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$profile" --hide-scrollbars "$@" 2>>"$out/chromium.log"
}

status=0
for page in demo damaged demo-de; do
  kind=${page%%-*}
  language=${page#"$kind"}
  language=${language#-}
  "$sample" "$kind" "$out" ${language:+"$language"}
  run_browser --dump-dom "file://$out/$page.html" >"$out/$page.dom"
  run_browser --window-size=1100,5200 --screenshot="$out/screenshots/$page.png" \
    "file://$out/$page.html" >/dev/null
  [[ -s "$out/screenshots/$page.png" ]] || { echo "FAIL: no screenshot of $page"; status=1; }
  python3 "$checker" "$out/$page.json" "$out/$page.dom" || status=1
done

# The damaged file's unreadable records are named on its page; the demo has none.
grep -q '<table class="problems">' "$out/damaged.dom" || { echo "FAIL: damaged page lists no problems"; status=1; }
grep -q '<table class="problems">' "$out/demo.dom" && { echo "FAIL: demo page lists problems"; status=1; }
# German texts, decimal commas.
grep -q 'lang="de"' "$out/demo-de.dom" && grep -q 'Zusammenfassung' "$out/demo-de.dom" ||
  { echo "FAIL: the German page is not German"; status=1; }
# Self-contained: nothing is fetched from anywhere.
if grep -Eiq '<script|<link|src="|url\((["'\'']?)(https?:|//)' "$out/demo.html"; then
  echo "FAIL: the page refers to something outside itself"
  status=1
fi
echo "screenshots: $out/screenshots"
exit $status
