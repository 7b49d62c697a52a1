#!/usr/bin/env bash
# scripts/fuzz.sh [SECONDS]: builds every libFuzzer target (fuzz/, clang with AddressSanitizer
# and UndefinedBehaviorSanitizer) into build-fuzz/ and runs all of them in parallel for about
# SECONDS of wall time (default 600). ORVEK_FUZZ_JOBS caps the fuzzers running at once
# (default: all cores). Each target grows its corpus in build-fuzz/corpus/NAME, starting from
# the seeds in fuzz/corpus/NAME and the regression inputs in fuzz/regressions/NAME; findings
# land in build-fuzz/findings/NAME/ and the summary lists executions and findings per target.
# Copy every finding into fuzz/regressions/NAME/ so the normal test suite replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
total="${1:-600}"
jobs="${ORVEK_FUZZ_JOBS:-$(nproc)}"
out="$root/build-fuzz"

bash scripts/deps.sh
# clang and its fuzzer runtime, from Debian.
extra=(clang libclang-rt-dev)
missing=()
for p in "${extra[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DORVEK_FUZZ=ON -DORVEK_BUILD_TESTS=OFF -DORVEK_BUILD_BENCH=OFF >/dev/null
cmake --build "$out" -j "$jobs" --target fuzz_all

targets=()
for f in "$out"/fuzz/fuzz_*; do targets+=("$(basename "$f" | sed 's/^fuzz_//')"); done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets were built"; exit 1; }

# Every target gets the same share of jobs x seconds, cut into slices that a pool of $jobs
# workers runs (a slice ends early at a finding; the next slice goes on from the corpus).
slices=4
share=$(( total * jobs / ${#targets[@]} ))
[ "$jobs" -gt ${#targets[@]} ] && share=$total
slice=$(( share / slices ))
[ "$slice" -ge 1 ] || slice=1
rm -rf "$out/logs"
mkdir -p "$out/logs"
for t in "${targets[@]}"; do mkdir -p "$out/corpus/$t" "$out/findings/$t" "$root/fuzz/regressions/$t"; done

run_slice() {  # target slice-number seconds
  local t="$1" n="$2" secs="$3" out="$ORVEK_FUZZ_OUT" root="$ORVEK_FUZZ_ROOT"
  local log="$out/logs/$t.$n.log"
  # Runs inside the target's temporary install; the fuzzer's own files go to build-fuzz.
  "$out/fuzz/fuzz_$t" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/findings/$t/" "$out/corpus/$t" "$root/fuzz/corpus/$t" "$root/fuzz/regressions/$t" \
    >"$log" 2>&1 || true
}
export -f run_slice
export ORVEK_FUZZ_OUT="$out" ORVEK_FUZZ_ROOT="$root"

echo "fuzzing ${#targets[@]} targets, $jobs at a time, $slices slices of ${slice}s each (about ${total}s)"
for n in $(seq 1 "$slices"); do for t in "${targets[@]}"; do echo "$t $n $slice"; done; done |
  xargs -P "$jobs" -L 1 bash -c 'run_slice "$0" "$1" "$2"'

printf '%-14s %12s %9s %8s\n' target executions findings corpus
status=0
for t in "${targets[@]}"; do
  execs=$(cat "$out"/logs/"$t".*.log 2>/dev/null | sed -n 's/^stat::number_of_executed_units: *//p' | awk '{s+=$1} END {print s+0}')
  found=$(find "$out/findings/$t" -type f | wc -l)
  corpus=$(find "$out/corpus/$t" -type f | wc -l)
  printf '%-14s %12s %9s %8s\n' "$t" "$execs" "$found" "$corpus"
  [ "$found" -eq 0 ] || status=1
done
[ "$status" -eq 0 ] || echo "findings in $out/findings/: copy each into fuzz/regressions/<target>/ and fix it"
exit "$status"
