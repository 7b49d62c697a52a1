#!/usr/bin/env bash
# SIGKILL at random moments, N times each (default 300), on a copy of the build's install:
#   state    orvek-cli state changes of one day, back and forth
#   import   orvek-cli import of three years of sets (5,475), again and again
#   update   orvek-cli update from our update server, with awaiting sets in every new week
# After each kill the next start (orvek-cli status) finishes or undoes what was cut off;
# then the install must be consistent: every month summary entry as its day counts it, no
# new-file or journal left over, an import there whole or not at all, and no set of a week
# the history has drawn still awaiting its draw. Prints the figures per loop; exit 1 on
# any inconsistency.
#
#   bash scripts/kill-loop.sh [N] [state|import|update ...]
set -uo pipefail
cd "$(dirname "$0")/.."
runs=${1:-300}
shift || true
loops=("$@")
[ ${#loops[@]} -eq 0 ] && loops=(state import update)
. scripts/loop-common.sh kill

cli() { (cd "$work/i" && ./orvek-cli "$@"); }
random_ms() { echo $((RANDOM % $1)); }
kill_after() {  # kill_after MS PID
  sleep "$(printf '0.%03d' "$1")" 2>/dev/null || sleep 0
  kill -9 "$2" 2>/dev/null
  wait "$2" 2>/dev/null
}

# Every day of the month: the summary's counts as the day's own sets give them.
check_month() {  # check_month RUN YYYY-MM
  while IFS=$'\t' read -r day all awaiting won; do
    local listed a=0 w=0 n=0
    listed=$(cli day "$day")
    if [ -n "$listed" ]; then
      n=$(printf '%s\n' "$listed" | wc -l)
      a=$(printf '%s\n' "$listed" | grep -c $'\t추첨대기$')
      w=$(printf '%s\n' "$listed" | grep -c '등 당첨$')
    fi
    [ "$all/$awaiting/$won" = "$n/$a/$w" ] || bad "$1" "$day summary $all/$awaiting/$won, day $n/$a/$w"
  done < <(cli month "$2")
}
check_leftovers() {
  local left
  left=$(find "$work/i/Data" -name '*.new' -o -name 'saved.jnl' -o -name 'update.jnl' | head -3)
  [ -z "$left" ] || bad "$1" "left over: $left"
}

loop_state() {
  fresh "$work/i"
  for n in 1 2 3 4 5 6 7 8; do cli save 2010-12-20 $n $((n + 1)) $((n + 2)) $((n + 3)) $((n + 4)) $((n + 5)) >/dev/null; done
  local changed=0
  for run in $(seq "$runs"); do
    local to=awaiting
    [ $((run % 2)) -eq 0 ] && to=unused
    (cd "$work/i" && exec ./orvek-cli state 2010-12-20 "$to" 0 1 2 3 4 5 6 7 >/dev/null 2>&1) &
    kill_after "$(random_ms 40)" $!
    cli status >/dev/null
    check_month "$run" 2010-12
    check_leftovers "$run"
    [ -n "$(cli search 2010-12-20 2010-12-20 awaiting)" ] && changed=$((changed + 1))
  done
  echo "state: $runs kills, $failures inconsistencies so far, $changed runs with awaiting sets"
}

loop_import() {
  fresh "$work/i"
  local csv="$work/three-years.csv"
  python3 - "$csv" <<'EOF'
import sys, datetime
d = datetime.date(2006, 1, 1)
with open(sys.argv[1], "w") as f:
    f.write("day,n1,n2,n3,n4,n5,n6,unusable,awaiting,checked,round,rank,amount,r1,r2,r3,r4,r5,r6,r7,r8,r9,registered,state\n")
    while d < datetime.date(2009, 1, 1):
        for s in range(5):
            n = [1 + s + 7 * i for i in range(6)]
            f.write(f"{d},{','.join(map(str, n))},0,{s % 2},0,0,0,,0,0,0,0,0,0,0,0,0,{d},x\n")
        d += datetime.timedelta(days=1)
EOF
  local per=$(( $(wc -l < "$csv") - 1 )) whole=0 cut=0 expected=0
  for run in $(seq "$runs"); do
    (cd "$work/i" && exec ./orvek-cli import "$csv" --again >/dev/null 2>&1) &
    kill_after "$(random_ms 350)" $!
    cli status >/dev/null
    local total
    total=$(( $(cli export 2006-01-01 2008-12-31 | wc -l) - 1 ))
    if [ $((total % per)) -ne 0 ]; then bad "$run" "$total sets: not whole imports of $per"; fi
    if [ "$total" -gt "$expected" ]; then whole=$((whole + 1)); else cut=$((cut + 1)); fi
    expected=$total
    check_leftovers "$run"
    [ $((run % 25)) -eq 0 ] && { check_month "$run" 2006-01; check_month "$run" 2008-12; }
  done
  echo "import: $runs kills ($whole imports whole, $cut cut off and undone), $failures inconsistencies so far"
}

loop_update() {
  start_update_server
  fresh "$work/i"
  # one awaiting set every day from the 18th of October 2009 on: the weeks of 360 and later
  python3 - "$work/awaiting.csv" <<'EOF'
import sys, datetime
d = datetime.date(2009, 10, 18)
with open(sys.argv[1], "w") as f:
    f.write("day,n1,n2,n3,n4,n5,n6,unusable,awaiting,checked,round,rank,amount,r1,r2,r3,r4,r5,r6,r7,r8,r9,registered,state\n")
    while d < datetime.date(2010, 6, 1):
        f.write(f"{d},1,2,3,4,5,6,0,1,0,0,0,,0,0,0,0,0,0,0,0,0,{d},x\n")
        d += datetime.timedelta(days=1)
EOF
  cli import "$work/awaiting.csv" >/dev/null
  cp -a "$work/i" "$work/pristine"
  local done_runs=0
  for run in $(seq "$runs"); do
    rm -rf "$work/i" && cp -a "$work/pristine" "$work/i"
    (cd "$work/i" && exec ./orvek-cli update --server 1 >/dev/null 2>&1) &
    kill_after "$(random_ms 400)" $!
    cli status >/dev/null
    local round last
    round=$(cli status | awk -F'\t' '$1 == "CurRound" {print $2}')
    check_leftovers "$run"
    [ "$round" -gt 359 ] && done_runs=$((done_runs + 1))
    # the last drawn week ends on the newest round's draw date: nothing before it awaits
    last=$(cli history "$round" "$round" | awk -F'\t' '{print $2}' | head -1 | sed 's/\([0-9]*\)년 \([0-9]*\)월 \([0-9]*\)일/\1-\2-\3/')
    if [ "$round" -gt 359 ] && [ -n "$last" ]; then
      local waiting
      waiting=$(cli search 2009-10-18 "$last" awaiting | head -1)
      [ -z "$waiting" ] || bad "$run" "CurRound $round, still awaiting: $waiting"
    fi
  done
  echo "update: $runs kills ($done_runs with new rounds committed), $failures inconsistencies so far"
}

for l in "${loops[@]}"; do "loop_$l"; done
echo "kill loops done: $failures inconsistencies"
[ "$failures" -eq 0 ]
