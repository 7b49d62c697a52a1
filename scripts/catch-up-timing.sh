#!/usr/bin/env bash
# Catching up rounds 1239-1245, each answer 100 ms late: the follower from the fake operator
# service, from the fake mirror and from both (requests to one upstream one at a time and at
# least ORVEK_UPSTREAM_INTERVAL_MS apart, default 1000), and orvek-cli update --server 2 from
# both, against orvek-cli update fetching the same 7 rounds from our server. Prints the wall
# time of each. Needs a build.
#   bash scripts/catch-up-timing.sh [DELAY_MS]
set -euo pipefail
cd "$(dirname "$0")/.."
DELAY="${1:-100}"
TOOLS=build/tools
ANSWERS=tests/data/upstream
WORK="$(mktemp -d)"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$WORK"; }
trap cleanup EXIT

wait_address() {  # log file -> the address the program announced
  for _ in $(seq 300); do
    base="$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$1" | head -1 || true)"
    [ -n "$base" ] && { echo "$base"; return; }
    sleep 0.02
  done
  echo "no address in $1" >&2; exit 1
}
start_fake() {
  "$TOOLS/orvek-fake-upstream" --kind "$1" --answers "$ANSWERS" --delay "$DELAY" > "$WORK/$1.log" 2>&1 &
  pids+=($!)
  wait_address "$WORK/$1.log"
}
OP="$(start_fake operator)"
MI="$(start_fake mirror)"
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

for follow in operator mirror operator,mirror; do
  cp data/draws.csv "$WORK/draws.csv"; cp data/stores.csv "$WORK/stores.csv"
  t0=$(now_ms)
  "$TOOLS/orvek-update-server" --data "$WORK/draws.csv" --stores "$WORK/stores.csv" --follow "$follow" \
    --operator-base "$OP" --mirror-base "$MI" --once > "$WORK/follow.log"
  t1=$(now_ms)
  grep -q "appended rounds 1239 to 1245" "$WORK/follow.log" || { cat "$WORK/follow.log" >&2; exit 1; }
  echo "follower from $follow: $((t1 - t0)) ms"
done

# Our server with the same rounds (the CSV the follower just wrote) and the same delay; an
# install brought to 1238 first, then timed for 1239-1245.
"$TOOLS/orvek-update-server" --data "$WORK/draws.csv" --stores "$WORK/stores.csv" --port 0 --last 1238 \
  > "$WORK/old.log" 2>&1 &
old=$!; pids+=($old)
"$TOOLS/orvek-update-server" --data "$WORK/draws.csv" --stores "$WORK/stores.csv" --port 0 --delay "$DELAY" \
  > "$WORK/new.log" 2>&1 &
pids+=($!)
OLD="$(wait_address "$WORK/old.log")"
NEW="$(wait_address "$WORK/new.log")"
cp -r build/Orvek "$WORK/install"
rm -f "$WORK/install/registry.db"
ORVEK_REGISTRY="$WORK/install/registry.db" ORVEK_UPDATE_SERVER="$OLD" "$WORK/install/orvek-cli" update --server 1 \
  > /dev/null
kill "$old"
cp -r "$WORK/install" "$WORK/direct"
t0=$(now_ms)
ORVEK_REGISTRY="$WORK/direct/registry.db" ORVEK_OPERATOR_BASE="$OP" ORVEK_MIRROR_BASE="$MI" \
  "$WORK/direct/orvek-cli" update --server 2 > "$WORK/direct.log"
t1=$(now_ms)
grep -q "1245" "$WORK/direct.log" || { cat "$WORK/direct.log" >&2; exit 1; }
echo "orvek-cli update --server 2 from both: $((t1 - t0)) ms"
export ORVEK_REGISTRY="$WORK/install/registry.db"
t0=$(now_ms)
ORVEK_UPDATE_SERVER="$NEW" "$WORK/install/orvek-cli" update --server 1 > "$WORK/update.log"
t1=$(now_ms)
grep -q "1245" "$WORK/update.log" || { cat "$WORK/update.log" >&2; exit 1; }
echo "orvek-cli update from our server: $((t1 - t0)) ms"
