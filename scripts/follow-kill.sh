#!/usr/bin/env bash
# The follower killed (SIGKILL) at random moments while it appends rounds 1239-1245 from the
# two fake upstreams, RUNS times (default 100): afterwards each CSV must hold exactly its old
# rows or its old rows followed by all the new ones. Prints how often each file was found
# old, new or anything else (the last must be 0). Needs a build (bash scripts/build.sh).
#   bash scripts/follow-kill.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS="${1:-100}"
TOOLS=build/tools
ANSWERS=tests/data/upstream
[ -x "$TOOLS/orvek-update-server" ] && [ -x "$TOOLS/orvek-fake-upstream" ] || { echo "build first" >&2; exit 1; }
WORK="$(mktemp -d)"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$WORK"; }
trap cleanup EXIT

start_fake() {  # kind -> prints the base address
  "$TOOLS/orvek-fake-upstream" --kind "$1" --answers "$ANSWERS" > "$WORK/$1.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 200); do
    base="$(sed -n 's/.* on \(http:.*\)$/\1/p' "$WORK/$1.log")"
    [ -n "$base" ] && { echo "$base"; return; }
    sleep 0.02
  done
  echo "the $1 fake did not start" >&2; exit 1
}
OP="$(start_fake operator)"
MI="$(start_fake mirror)"
export ORVEK_UPSTREAM_INTERVAL_MS="${ORVEK_UPSTREAM_INTERVAL_MS:-0}"

cp data/draws.csv "$WORK/draws.old"; cp data/stores.csv "$WORK/stores.old"
follow() {
  "$TOOLS/orvek-update-server" --data "$WORK/draws.csv" --stores "$WORK/stores.csv" --follow operator,mirror \
    --operator-base "$OP" --mirror-base "$MI" --once > /dev/null 2>&1
}
reset() { cp "$WORK/draws.old" "$WORK/draws.csv"; cp "$WORK/stores.old" "$WORK/stores.csv"; }
reset
start=$(date +%s%N); follow; took_us=$(( ($(date +%s%N) - start) / 1000 ))
cp "$WORK/draws.csv" "$WORK/draws.new"; cp "$WORK/stores.csv" "$WORK/stores.new"
cmp -s "$WORK/draws.old" "$WORK/draws.new" && { echo "the follower appended nothing" >&2; exit 1; }

declare -A seen=()
for run in $(seq "$RUNS"); do
  reset
  "$TOOLS/orvek-update-server" --data "$WORK/draws.csv" --stores "$WORK/stores.csv" --follow operator,mirror \
    --operator-base "$OP" --mirror-base "$MI" --once > /dev/null 2>&1 &
  pid=$!
  # Anywhere from the start to a little past the whole run.
  sleep "$(awk -v max="$took_us" -v seed="$run$RANDOM" 'BEGIN { srand(seed); printf "%.6f", rand() * max * 1.2 / 1e6 }')"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  for f in draws stores; do
    if cmp -s "$WORK/$f.csv" "$WORK/$f.old"; then state=old
    elif cmp -s "$WORK/$f.csv" "$WORK/$f.new"; then state=new
    else state=mixed; fi
    seen[$f-$state]=$(( ${seen[$f-$state]:-0} + 1 ))
  done
done
echo "runs: $RUNS (one whole catch-up takes $((took_us / 1000)) ms)"
for f in draws stores; do
  echo "$f.csv: old ${seen[$f-old]:-0}, new ${seen[$f-new]:-0}, anything else ${seen[$f-mixed]:-0}"
done
[ "${seen[draws-mixed]:-0}" -eq 0 ] && [ "${seen[stores-mixed]:-0}" -eq 0 ]
