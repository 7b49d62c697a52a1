# What the long loops on copies of the build's install (kill-loop.sh, two-writers.sh) share;
# sourced from the project's folder with the loop's name:  . scripts/loop-common.sh NAME
[ -x build/Orvek/orvek-cli ] || { echo "build first: bash scripts/build.sh" >&2; exit 2; }

work=$(mktemp -d "/tmp/orvek-$1-XXXXXX")
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
export ORVEK_NOW=2011-01-01

# A pristine install in $1 with the shipped history (a program run from the build may
# have brought the build's own history up to date, which would leave an update nothing).
fresh() {
  rm -rf "$1"
  cp -a build/Orvek "$1"
  rm -rf "$1/Data/User" "$1/registry.db"* "$1/Log"
  cp build/Orvek/Data/Shipped/*.lif "$1/Data/System/"
  (cd "$1" && ./orvek-cli status >/dev/null)
}
bad() { echo "  run $1: $2" >&2; failures=$((failures + 1)); }

# Our update server on a free port, in ORVEK_UPDATE_SERVER. A random port may be taken:
# another one then; a loop never runs without its server (every update would fail to
# connect and nothing would be tested).
start_update_server() {
  local port tries
  for tries in 1 2 3 4 5; do
    port=$((20000 + RANDOM % 20000))
    build/tools/orvek-update-server --data data/draws.csv --bind 127.0.0.1 --port "$port" >/dev/null 2>&1 &
    server_pid=$!
    sleep 0.5
    if kill -0 "$server_pid" 2>/dev/null; then
      export ORVEK_UPDATE_SERVER="http://127.0.0.1:$port"
      return 0
    fi
    server_pid=
  done
  echo "the update server did not start" >&2
  exit 1
}
