#!/usr/bin/env bash
# Runs every fuzz target of the fuzz preset for SECONDS each, from its committed corpus. Without SECONDS the
# targets share 100 seconds (at least 10 each), so the whole run stays within two minutes. A finding stops
# the run with the fuzzer's report and its crash file.
#   scripts/fuzz.sh          the short run ./test.sh makes
#   scripts/fuzz.sh 600      ten minutes each
# New inputs go to build/fuzz/corpus-run/<target>; copy the few worth keeping into the target's corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target fuzz_all
fuzzers=(build/fuzz/fuzz/*_fuzz)
seconds=${1:-$((100 / ${#fuzzers[@]} > 10 ? 100 / ${#fuzzers[@]} : 10))}
for fuzzer in "${fuzzers[@]}"; do
  name=$(basename "$fuzzer" _fuzz)
  corpus=fuzz/$name/corpus
  [ "$name" = level ] && corpus=fuzz/leveldata/corpus
  mkdir -p "build/fuzz/corpus-run/$name"
  echo "fuzzing $name for ${seconds}s"
  # Inputs are capped at 16 KB and the entropic schedule is off: on large inputs its bookkeeping took most
  # of the time. One process per target, so nothing else adds to its corpus: re-reading the folder every
  # second (-reload) only cost time. The artifacts land in the build folder, never in the source tree.
  log=build/fuzz/$name.log
  status=0
  "$fuzzer" -max_total_time="$seconds" -max_len=16384 -entropic=0 -reload=0 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="build/fuzz/$name-" "build/fuzz/corpus-run/$name" "$corpus" \
    >"$log" 2>&1 || status=$?
  grep -E "stat::number_of_executed_units|stat::average_exec_per_sec" "$log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log"
    echo "fuzz target $name found a fault (exit $status); the input is build/fuzz/$name-*"
    exit 1
  fi
done
