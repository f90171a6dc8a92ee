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

# Every reader of outside input under libFuzzer for a short while, from its committed corpus.
scripts/fuzz.sh

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
scripts/smoke.sh build/release
