#!/usr/bin/env bash
# Two writers on one install at once, N times each (default 30), on copies of the build's
# install:
#   update   two orvek-cli update from our update server started together: afterwards the
#            history is the one a single update makes (byte for byte), never a mix
#   save     two orvek-cli save loops on the same day (100 saves each): every save that
#            said "saved" is in the day file, and the month summary counts them all
# Prints the figures per loop; exit 1 on any fault.
#
#   bash scripts/two-writers.sh [N] [update|save ...]
set -uo pipefail
cd "$(dirname "$0")/.."
runs=${1:-30}
shift || true
loops=("$@")
[ ${#loops[@]} -eq 0 ] && loops=(update save)
. scripts/loop-common.sh two

loop_update() {
  start_update_server
  fresh "$work/pristine"
  # The history one update alone makes.
  cp -a "$work/pristine" "$work/ref"
  (cd "$work/ref" && ./orvek-cli update --server 1 >/dev/null 2>&1) || { echo "a single update failed" >&2; exit 1; }
  local refused=0 waited=0
  for run in $(seq "$runs"); do
    rm -rf "$work/i" && cp -a "$work/pristine" "$work/i"
    (cd "$work/i" && exec ./orvek-cli update --server 1 >"$work/a.out" 2>&1) &
    local a=$!
    (cd "$work/i" && exec ./orvek-cli update --server 1 >"$work/b.out" 2>&1) &
    local b=$!
    wait "$a"; local ra=$?
    wait "$b"; local rb=$?
    [ $ra -eq 0 ] || [ $rb -eq 0 ] || bad "$run" "neither update ended well ($ra, $rb)"
    [ $ra -ne 0 ] || [ $rb -ne 0 ] && refused=$((refused + 1))
    [ $ra -eq 0 ] && [ $rb -eq 0 ] && waited=$((waited + 1))
    for f in stcs.lif info.lif infod.lif; do
      cmp -s "$work/i/Data/System/$f" "$work/ref/Data/System/$f" || bad "$run" "$f differs from a single update's"
    done
    (cd "$work/i" && ./orvek-cli repair --check >/dev/null 2>&1) || bad "$run" "the history check finds damage"
    ls "$work/i/Data/System" | grep -Eq '\.(tmp|new)$|\.new\.' && bad "$run" "temporary files left: $(ls "$work/i/Data/System")"
  done
  kill "$server_pid" 2>/dev/null; server_pid=
  echo "update: $runs runs ($refused with one writer refused, $waited with the second waiting its turn), $failures faults so far"
}

loop_save() {
  fresh "$work/pristine"
  local total_ok=0
  for run in $(seq "$runs"); do
    rm -rf "$work/i" && cp -a "$work/pristine" "$work/i"
    for w in a b; do
      (cd "$work/i" && for k in $(seq 100); do
         if ./orvek-cli save 2010-05-05 1 2 3 4 5 $((6 + k % 39)) >/dev/null 2>&1; then echo ok; fi
       done > "$work/$w.saved") &
    done
    wait
    local said=$(( $(wc -l < "$work/a.saved") + $(wc -l < "$work/b.saved") ))
    local held
    held=$( (cd "$work/i" && ./orvek-cli day 2010-05-05) | wc -l)
    [ "$said" -eq "$held" ] || bad "$run" "$said saves said saved, the day holds $held"
    local counted
    counted=$( (cd "$work/i" && ./orvek-cli month 2010-05) | awk -F'\t' '$1=="2010-05-05"{print $2}')
    [ "${counted:-0}" -eq "$held" ] || bad "$run" "the month summary counts ${counted:-0}, the day holds $held"
    total_ok=$((total_ok + said))
  done
  echo "save: $runs runs of 2 x 100 saves ($total_ok said saved, all in their day), $failures faults so far"
}

for l in "${loops[@]}"; do "loop_$l"; done
[ "$failures" -eq 0 ]
