#!/usr/bin/env bash
# Time of a full update (round 359 to the newest round of data/draws.csv) with orvek-cli
# against a local orvek-update-server, next to one curl process fetching the same pages one
# after another, in the same run. Prints both figures (min/median/max of RUNS runs) and the
# ratio of the medians. ORVEK_UPDATE_CONNECTIONS=1 makes the update fetch one round at a time.
#
#   bash bench/update_vs_curl.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build}"
RUNS="${2:-3}"
SERVER="$BUILD/tools/orvek-update-server"
INSTALL="$BUILD/Orvek"
for f in "$SERVER" "$INSTALL/orvek-cli"; do
  [ -x "$f" ] || { echo "missing $f (build first)" >&2; exit 1; }
done

WORK="$(mktemp -d)"
SERVER_PID=""
cleanup() {
  [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null && wait "$SERVER_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

"$SERVER" --data data/draws.csv --port 0 --bind 127.0.0.1 > "$WORK/server.log" 2>&1 &
SERVER_PID=$!
BASE=""
for _ in $(seq 1 100); do
  BASE="$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$WORK/server.log" | head -1 || true)"
  [ -n "$BASE" ] && break
  sleep 0.05
done
[ -n "$BASE" ] || { echo "server did not start" >&2; cat "$WORK/server.log" >&2; exit 1; }
NEWEST="$(grep -o 'rounds 1 to [0-9]*' "$WORK/server.log" | grep -o '[0-9]*$')"

# The pages the update fetches: the check, every round's result and store page, the check
# again, and the usage notice.
{
  echo "url = \"$BASE/Orvek/Update/last.htm\""
  echo "output = \"/dev/null\""
  for r in $(seq 360 "$NEWEST"); do
    echo "url = \"$BASE/Orvek/Update/$r/$r.htm\""
    echo "output = \"/dev/null\""
    echo "url = \"$BASE/Orvek/Update/$r/${r}s.htm\""
    echo "output = \"/dev/null\""
  done
  echo "url = \"$BASE/Orvek/Update/last.htm\""
  echo "output = \"/dev/null\""
  echo "url = \"$BASE/Orvek/update.php?oem=Orvek%20Linux%20Handheld&platform=PocketPC\""
  echo "output = \"/dev/null\""
} > "$WORK/urls.txt"
PAGES="$(grep -c '^url' "$WORK/urls.txt")"

now_ns() { date +%s%N; }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

update_times=()
curl_times=()
for run in $(seq 1 "$RUNS"); do
  # A fresh install folder each time: the shipped history (rounds 1 to 359), started once.
  rm -rf "$WORK/inst"
  mkdir -p "$WORK/inst"
  cp -r "$INSTALL/orvek-cli" "$INSTALL"/*.so "$INSTALL/Data" "$WORK/inst/"
  # The first start writes the settings tree; that is not part of an update.
  ORVEK_REGISTRY="$WORK/inst/registry.db" "$WORK/inst/orvek-cli" status > /dev/null
  t0=$(now_ns)
  ORVEK_UPDATE_SERVER="$BASE" ORVEK_REGISTRY="$WORK/inst/registry.db" \
    "$WORK/inst/orvek-cli" update --server 1 > "$WORK/update.out"
  t1=$(now_ns)
  tail -1 "$WORK/update.out" | grep -q "${NEWEST}회차" || { echo "update did not finish" >&2; cat "$WORK/update.out" >&2; exit 1; }
  curl -s --proxy "" --config "$WORK/urls.txt"
  t2=$(now_ns)
  update_times+=($(( (t1 - t0) / 1000000 )))
  curl_times+=($(( (t2 - t1) / 1000000 )))
done

U=$(printf '%s\n' "${update_times[@]}" | median)
C=$(printf '%s\n' "${curl_times[@]}" | median)
echo "pages fetched: $PAGES (rounds 360 to $NEWEST)"
stats() { sort -n | awk '{a[NR]=$1} END {printf "min %d / median %d / max %d ms", a[1], a[int((NR+1)/2)], a[NR]}'; }
echo "orvek-cli update over ${ORVEK_UPDATE_CONNECTIONS:-its usual} connection(s): $(printf '%s\n' "${update_times[@]}" | stats) (runs: ${update_times[*]})"
echo "curl, same pages, one connection: $(printf '%s\n' "${curl_times[@]}" | stats) (runs: ${curl_times[*]})"
awk -v u="$U" -v c="$C" 'BEGIN { printf "ratio update/curl: %.2f (target <= 1.20)\n", (c > 0 ? u / c : 0) }'
