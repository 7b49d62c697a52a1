#!/usr/bin/env bash
# Start-up of the program next to the bare Qt dialog program (bench/startup), both timed
# from exec to their first paint by the same preloaded probe, under Xvfb, taking turns.
# Prints per figure the lowest, median and highest over RUNS runs, and the ratios of the
# medians with their targets:
#   first paint of the window            <= 1.5 x the bare dialog's first paint
#   home screen painted and taking taps  <= pause (1 s) + 1.5 x the bare dialog's first paint
#   resident and proportional memory     <= 1.3 x the bare dialog with a Korean label
# and the memory once more with both programs running at the same time (the home screen
# settled, the dialog shown), so that the pages they share are split between them alike.
#
#   bash bench/startup_vs_bare.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build}"
RUNS="${2:-7}"
LAUNCH="$BUILD/bench/orvek-probe-launch"
PROBE="$(readlink -f "$BUILD/bench/orvek_paint_probe.so")"
BARE="$BUILD/bench/bare-qt-dialog"
INSTALL="$BUILD/Orvek"
for f in "$LAUNCH" "$PROBE" "$BARE" "$INSTALL/Orvek" "$INSTALL/orvek-cli"; do
  [ -e "$f" ] || { echo "missing $f (build first)" >&2; exit 1; }
done

WORK="$(mktemp -d)"
XPID=""
cleanup() {
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null && wait "$XPID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# A display of our own.
exec 5> "$WORK/display"
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp > "$WORK/xvfb.log" 2>&1 &
XPID=$!
for _ in $(seq 1 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -1 "$WORK/display")"
export QT_QPA_PLATFORM=xcb

# An install of its own, started once, with a lucky number (no progress pop-up at start).
mkdir -p "$WORK/inst"
cp -r "$INSTALL"/. "$WORK/inst/"
export ORVEK_REGISTRY="$WORK/inst/registry.db"
rm -f "$ORVEK_REGISTRY"
"$WORK/inst/orvek-cli" status > /dev/null
"$WORK/inst/orvek-cli" reg add '\SOFTWARE\Kestrun\Orvek\LottoInfo' LuckyNumber sz '03,11,19,27,35,43' > /dev/null
# The automatic update stays off: nothing but the start is timed.
"$WORK/inst/orvek-cli" reg add '\SOFTWARE\Kestrun\Orvek\Update' UpdateMethod dword 1 > /dev/null || true
export ORVEK_SCREEN=480x640

run() {  # OUT PROGRAM [ARG ...]
  local out="$1"
  shift
  timeout 30 "$LAUNCH" "$PROBE" "$out" "$@" > /dev/null 2>&1 || true
}
run "$WORK/warm" "$BARE"
run "$WORK/warm" "$WORK/inst/Orvek"
for _ in $(seq 1 "$RUNS"); do
  run "$WORK/bare" "$BARE"
  run "$WORK/korean" "$BARE" --korean
  run "$WORK/orvek" "$WORK/inst/Orvek"
done
for f in bare korean orvek; do
  [ "$(wc -l < "$WORK/$f" 2>/dev/null || echo 0)" -ge 1 ] || { echo "no figures from $f" >&2; exit 1; }
done

rollup() {  # PID FIELD -> KiB
  awk -v f="$2:" '$1 == f {print $2}' "/proc/$1/smaps_rollup"
}
: > "$WORK/together"
for _ in $(seq 1 "$RUNS"); do
  "$BARE" --korean > /dev/null 2>&1 &
  BPID=$!
  "$WORK/inst/Orvek" > /dev/null 2>&1 &
  OPID=$!
  sleep 3  # both painted; the home screen past its start-up work
  echo "$(rollup $OPID Rss) $(rollup $OPID Pss) $(rollup $BPID Rss) $(rollup $BPID Pss)" >> "$WORK/together"
  kill $OPID $BPID 2>/dev/null || true
  wait $OPID $BPID 2>/dev/null || true
done

python3 - "$WORK" <<'PY'
import statistics, sys
work = sys.argv[1]
def load(name):
    rows = [list(map(float, l.split())) for l in open(f"{work}/{name}") if l.strip()]
    return {k: [r[i] for r in rows] for i, k in enumerate(["first", "ready", "rss", "pss", "libs"])}
bare, korean, orvek = load("bare"), load("korean"), load("orvek")
def mmm(v): return f"{min(v):.1f}/{statistics.median(v):.1f}/{max(v):.1f}"
print(f"runs: {len(orvek['first'])} each (min/median/max)")
print(f"bare dialog        first paint ms {mmm(bare['first'])}  RSS KiB {mmm(bare['rss'])}  PSS KiB {mmm(bare['pss'])}  libraries {mmm(bare['libs'])}")
print(f"bare, Korean label first paint ms {mmm(korean['first'])}  RSS KiB {mmm(korean['rss'])}  PSS KiB {mmm(korean['pss'])}  libraries {mmm(korean['libs'])}")
print(f"Orvek              first paint ms {mmm(orvek['first'])}  taking taps ms {mmm(orvek['ready'])}  RSS KiB {mmm(orvek['rss'])}  PSS KiB {mmm(orvek['pss'])}  libraries {mmm(orvek['libs'])}")
med = statistics.median
b = med(bare["first"])
print(f"first paint / bare first paint: {med(orvek['first']) / b:.2f} (target <= 1.50)")
print(f"(taking taps - 1000 ms) / bare first paint: {(med(orvek['ready']) - 1000) / b:.2f} (target <= 1.50)")
print(f"RSS / bare with Korean label: {med(orvek['rss']) / med(korean['rss']):.2f} (target <= 1.30)")
print(f"PSS / bare with Korean label: {med(orvek['pss']) / med(korean['pss']):.2f} (target <= 1.30)")
rows = [list(map(float, l.split())) for l in open(f"{work}/together") if len(l.split()) == 4]
if rows:
    o_rss, o_pss, k_rss, k_pss = ([r[i] for r in rows] for i in range(4))
    print(f"both running at once ({len(rows)} runs): Orvek RSS KiB {mmm(o_rss)} PSS KiB {mmm(o_pss)}; "
          f"Korean dialog RSS KiB {mmm(k_rss)} PSS KiB {mmm(k_pss)}")
    print(f"at once, RSS / Korean dialog: {med(o_rss) / med(k_rss):.2f} (target <= 1.30)")
    print(f"at once, PSS / Korean dialog: {med(o_pss) / med(k_pss):.2f} (target <= 1.30)")
PY
