#!/usr/bin/env bash
# Builds the program and starts it from its install folder.
# Options go to the program, for example: scripts/run.sh --screen 240x320
# Without a display it falls back to a virtual one (Xvfb).
#
# The update works out of the box: on each default local port of the two update sources
# (8645 for the first, 8646 for the second) our update server is started, serving
# data/draws.csv, unless something already listens there; the servers started here are
# stopped when the program ends. The one on 8646 follows the results services: it serves
# and appends to copies of the CSV files in build/follow/ (data/ is never written), and
# keeps serving what it has when they cannot be reached.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

server=./build/tools/orvek-update-server
# The store pages come from data/stores.csv beside the draws.
server_args=(--data data/draws.csv --bind 127.0.0.1)
started=()
stop_servers() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${started[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop_servers EXIT
trap 'exit 143' INT TERM HUP
mkdir -p build/follow
for f in draws stores; do
  # A copy kept from an earlier run has every round it had and the ones followed since.
  [ -s "build/follow/$f.csv" ] || cp "data/$f.csv" "build/follow/$f.csv"
done
for port in 8645 8646; do
  if listening "$port"; then
    echo "Port $port already answers: using what listens there as the update source." >&2
    continue
  fi
  args=("${server_args[@]}")
  if [ "$port" = 8646 ]; then
    args=(--data build/follow/draws.csv --stores build/follow/stores.csv --bind 127.0.0.1 --follow operator,mirror)
  fi
  "$server" "${args[@]}" --port "$port" >"build/update-server-$port.log" 2>&1 &
  started+=("$!")
  for _ in $(seq 50); do listening "$port" && break; sleep 0.1; done
  echo "Update server on http://127.0.0.1:$port (log build/update-server-$port.log)." >&2
done

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: starting Orvek on a virtual display (Xvfb)." >&2
  xvfb-run -a -s "-screen 0 1024x900x24" ./build/Orvek/Orvek "$@"
else
  ./build/Orvek/Orvek "$@"
fi
