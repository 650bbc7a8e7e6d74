#!/usr/bin/env bash
# Builds the fuzz targets with clang (the `fuzz` preset: libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer, LeakSanitizer), replays the kept inputs, then fuzzes each
# target for a bounded time: `fuzz/run.sh [seconds per target]`, 20 by default.
#
# New inputs go to build/fuzz/runs/<target>/corpus, never into the committed seeds. An
# input that fails is left in build/fuzz/runs/<target>/crashes/; once the fault is
# mended, copy it into fuzz/corpus/<target>/, where every build replays it as a test.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}

cmake --preset fuzz
cmake --build --preset fuzz -j2
ctest --preset fuzz

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
work=build/fuzz/runs
status=0
for bin in build/fuzz/fuzz/*_fuzz; do
  name=$(basename "$bin")
  mkdir -p "$work/$name/corpus" "$work/$name/crashes"
  log=$work/$name/log
  if "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
       -artifact_prefix="$work/$name/crashes/" "$work/$name/corpus" "fuzz/corpus/$name" >"$log" 2>&1; then
    echo "$name: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log" | tail -1), no failure"
  else
    echo "$name: FAILED (log: $log, input kept in $work/$name/crashes/)"
    tail -n 40 "$log"
    status=1
  fi
done
exit $status
