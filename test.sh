#!/usr/bin/env bash
# Builds the sanitizer preset, runs every test, then runs the release game headless.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
jobs=$(nproc)

cmake --preset debug-asan >/dev/null
cmake --build --preset debug-asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/debug-asan -j "$jobs" --output-on-failure --timeout 300

# The level readers under libFuzzer for a minute, from the committed corpus.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target level_fuzz
mkdir -p build/fuzz/corpus-run
build/fuzz/fuzz/leveldata/level_fuzz -max_total_time=60 -print_final_stats=0 build/fuzz/corpus-run fuzz/leveldata/corpus

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
scripts/smoke.sh build/release
