#!/usr/bin/env bash
# The store under faults, through the real programs: imports killed with SIGKILL at random
# moments leave the store as before that import or as after it; two imports at once both
# land; a full disk and a read-only store fail with the reason and leave the store as it was.
# `store check` is clean after each.
# Usage: store_faults_test.sh VESSILO_IMPORT STORE_COMMAND HXF_CAPACITY_FILE
set -euo pipefail
import=$1 command=$2 capacity=$3
work=$(mktemp -d)
mounted=()
cleanup() {
  for m in "${mounted[@]}"; do umount "$m" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export VESSILO_PREFIX=$work/prefix
mkdir -p "$VESSILO_PREFIX"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Overlapping histories of one controller: the first quarter, half and the whole capacity.
"$capacity" "$work/whole.hxf" 1 >/dev/null
"$capacity" "$work/half.hxf" 2 >/dev/null
"$capacity" "$work/quarter.hxf" 4 >/dev/null

add() {  # STORE FILE: exit status of one import
  "$import" --no-host-file --store "$1" HELVOR5 1 "$2" >/dev/null 2>"$work/messages"
}
check() {
  "$command" store check --store "$1" >"$work/check" 2>&1 || { cat "$work/check"; fail "store check: $1"; }
}
# "records imports" of a store: what must be equal before and after a failed import.
state() {
  "$command" store info --store "$1" |
    awk '/records/ { for (i = 1; i < NF; ++i) if ($(i + 1) ~ /^records/) r += $i } /^imports:/ { n = $2 }
         END { print r + 0, n + 0 }'
}

# --- kill -9 at random moments ---
store=$work/killed.sqlite
files=(quarter half whole)
add "$store" "$work/quarter.hxf" || fail "first import"
RANDOM=7
kills=0
for run in $(seq 1 40); do
  file=$work/${files[$((run % 3))]}.hxf
  before=$(state "$store")
  # The state this import leaves when it finishes, from a copy of the store.
  cp "$store" "$work/reference.sqlite"
  # A killed import may leave a write-ahead log behind: it belongs to the store.
  [[ ! -e "$store-wal" ]] || cp "$store-wal" "$work/reference.sqlite-wal"
  start=$(date +%s%N)
  add "$work/reference.sqlite" "$file" || fail "reference import"
  took=$(( ($(date +%s%N) - start) / 1000000 ))
  after=$(state "$work/reference.sqlite")
  rm -f "$work/reference.sqlite"*
  # Killed at a random moment of a run as long as the one just timed.
  "$import" --no-host-file --store "$store" HELVOR5 1 "$file" >/dev/null 2>&1 &
  pid=$!
  sleep "$(awk -v ms=$((RANDOM % (took + 1))) 'BEGIN { printf "%.3f", ms / 1000 }')"
  kill -9 "$pid" 2>/dev/null && kills=$((kills + 1)) || true
  wait "$pid" 2>/dev/null || true
  check "$store"
  now=$(state "$store")
  # Counts of an import that finished: the imports grew by one.
  if [[ "$now" != "$before" && "${now% *}" != "${after% *}" ]]; then
    fail "run $run: records $now, neither before ($before) nor after ($after)"
  fi
done
echo "kill -9: $kills of 40 imports killed, the store whole after each"

# --- two imports at once, into a store neither has made yet ---
for round in 1 2 3; do
  store=$work/both-$round.sqlite
  add "$store" "$work/whole.hxf" & first=$!
  add "$store" "$work/half.hxf" & second=$!
  wait "$first" || fail "concurrent import 1 (round $round): $(cat "$work/messages")"
  wait "$second" || fail "concurrent import 2 (round $round)"
  check "$store"
  [[ "$(state "$store" | cut -d' ' -f2)" == 2 ]] || fail "both imports listed (round $round)"
done
echo "two imports at once: both landed, three times"

# --- a full disk and a read-only store (mounts need root) ---
if [[ $(id -u) != 0 ]]; then
  store=$work/readonly.sqlite
  add "$store" "$work/quarter.hxf"
  chmod 0400 "$store"
  sum=$(sha256sum "$store")
  if add "$store" "$work/half.hxf"; then fail "import into a read-only store succeeded"; fi
  grep -q "cannot be written" "$work/messages" || fail "read-only reason: $(cat "$work/messages")"
  [[ "$(sha256sum "$store")" == "$sum" ]] || fail "read-only store changed"
  echo "read-only store refused, unchanged; ENOSPC skipped (needs root for a small tmpfs)"
  exit 0
fi

small=$work/small
mkdir -p "$small"
mount -t tmpfs -o size=700k tmpfs "$small"
mounted+=("$small")
store=$small/s.sqlite
add "$store" "$work/quarter.hxf" || fail "import into the small disk: $(cat "$work/messages")"
# Leave too little room for the whole history.
head -c $((700 * 1024)) /dev/zero >"$small/filler" 2>/dev/null || true
rm -f "$small/filler"
head -c $(( $(df --output=avail -B1 "$small" | tail -1) - 96 * 1024 )) /dev/zero >"$small/filler"
before=$(state "$store")
if add "$store" "$work/whole.hxf"; then fail "import onto a full disk succeeded"; fi
grep -q "disk is full" "$work/messages" || fail "full-disk reason: $(cat "$work/messages")"
rm -f "$small/filler"
check "$store"
[[ "$(state "$store")" == "$before" ]] || fail "full disk changed the store"
add "$store" "$work/half.hxf" || fail "import after room was made: $(cat "$work/messages")"
check "$store"
echo "full disk: refused with its reason, store unchanged, next import lands"

readonly_mount=$work/readonly
mkdir -p "$readonly_mount"
mount -t tmpfs -o size=4m tmpfs "$readonly_mount"
mounted+=("$readonly_mount")
store=$readonly_mount/s.sqlite
add "$store" "$work/quarter.hxf"
mount -o remount,ro "$readonly_mount"
sum=$(sha256sum "$store")
before=$(state "$store")
if add "$store" "$work/half.hxf"; then fail "import into a read-only store succeeded"; fi
grep -q "cannot be written" "$work/messages" || fail "read-only reason: $(cat "$work/messages")"
[[ "$(sha256sum "$store")" == "$sum" ]] || fail "read-only store changed"
check "$store"
[[ "$(state "$store")" == "$before" ]] || fail "read-only store reads differently"
echo "read-only store: refused with its reason, unchanged, still readable and checked"
