#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into ./build-asan,
# warnings as errors, and runs the whole test suite there. Any sanitizer report (a memory
# fault, a leak, undefined behaviour) ends the program that hit it, so its test fails.
# `scripts/test-sanitized.sh thread` does the same with ThreadSanitizer in ./build-tsan.
set -euo pipefail
cd "$(dirname "$0")/.."
kind="${1:-address,undefined}"
dir=build-asan
[ "$kind" = thread ] && dir=build-tsan
bash scripts/deps.sh
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEK_SANITIZE="$kind" -DORVEK_WERROR=ON
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
cmake --build "$dir" -j "$(nproc)"
cd "$dir"
ctest --output-on-failure -j "$(nproc)" --timeout 900
