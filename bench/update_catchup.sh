#!/usr/bin/env bash
# A catch-up over a slow network: orvek-cli updates ROUNDS rounds (from the shipped history,
# round 359) from a local orvek-update-server that waits DELAY ms before every answer, once
# fetching over its usual connections and once one round at a time
# (ORVEK_UPDATE_CONNECTIONS=1), in the same run. Prints min/median/max of both and the
# ratio of the medians.
#
#   bash bench/update_catchup.sh [BUILD_DIR] [RUNS] [DELAY_MS] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build}"
RUNS="${2:-3}"
DELAY="${3:-50}"
ROUNDS="${4:-60}"
SERVER="$BUILD/tools/orvek-update-server"
INSTALL="$BUILD/Orvek"
for f in "$SERVER" "$INSTALL/orvek-cli"; do
  [ -x "$f" ] || { echo "missing $f (build first)" >&2; exit 1; }
done
LAST=$((359 + ROUNDS))

WORK="$(mktemp -d)"
SERVER_PID=""
cleanup() {
  [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null && wait "$SERVER_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

"$SERVER" --data data/draws.csv --port 0 --bind 127.0.0.1 --delay "$DELAY" --last "$LAST" > "$WORK/server.log" 2>&1 &
SERVER_PID=$!
BASE=""
for _ in $(seq 1 100); do
  BASE="$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$WORK/server.log" | head -1 || true)"
  [ -n "$BASE" ] && break
  sleep 0.05
done
[ -n "$BASE" ] || { echo "server did not start" >&2; cat "$WORK/server.log" >&2; exit 1; }

now_ns() { date +%s%N; }
stats() { sort -n | awk '{a[NR]=$1} END {printf "min %d / median %d / max %d ms", a[1], a[int((NR+1)/2)], a[NR]}'; }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# One update in a fresh install folder (the shipped history, started once); prints ms.
run_update() {
  rm -rf "$WORK/inst"
  mkdir -p "$WORK/inst"
  cp -r "$INSTALL/orvek-cli" "$INSTALL"/*.so "$INSTALL/Data" "$WORK/inst/"
  ORVEK_REGISTRY="$WORK/inst/registry.db" "$WORK/inst/orvek-cli" status > /dev/null
  local t0 t1
  t0=$(now_ns)
  env "$@" ORVEK_UPDATE_SERVER="$BASE" ORVEK_REGISTRY="$WORK/inst/registry.db" \
    "$WORK/inst/orvek-cli" update --server 1 > "$WORK/update.out"
  t1=$(now_ns)
  tail -1 "$WORK/update.out" | grep -q "${LAST}회차" || { echo "update did not finish" >&2; cat "$WORK/update.out" >&2; exit 1; }
  echo $(( (t1 - t0) / 1000000 ))
}

many=()
one=()
for run in $(seq 1 "$RUNS"); do
  many+=($(run_update))
  one+=($(run_update ORVEK_UPDATE_CONNECTIONS=1))
done

M=$(printf '%s\n' "${many[@]}" | median)
O=$(printf '%s\n' "${one[@]}" | median)
echo "rounds 360 to $LAST, server delay ${DELAY} ms per answer, $RUNS runs"
echo "orvek-cli update, several connections: $(printf '%s\n' "${many[@]}" | stats)"
echo "orvek-cli update, one round at a time: $(printf '%s\n' "${one[@]}" | stats)"
awk -v m="$M" -v o="$O" 'BEGIN { printf "ratio several/one at a time: %.2f (target <= 0.30)\n", (o > 0 ? m / o : 0) }'
