#!/usr/bin/env bash
# Builds the fuzz targets with clang (the `fuzz` preset: libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer, LeakSanitizer), replays the kept inputs, then fuzzes each
# target for a bounded time: `fuzz/run.sh [seconds per target] [seconds per scalar run]`,
# 20 and 10 by default.
#
# The targets that hold the readers and the field splitter against a simple model then
# run again in the `fuzz-scalar` build (the portable byte scans instead of SSE2), over
# what the first runs found as well: only the scans differ between the two builds, so a
# short run that replays those inputs is what the second build needs.
#
# New inputs go to build/<preset>/runs/<target>/corpus, never into the committed seeds.
# An input that fails is left in build/<preset>/runs/<target>/crashes/; once the fault
# is mended, copy it into fuzz/corpus/<target>/, where every build replays it as a test.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
scalar_seconds=${2:-10}
model_targets=(fields_fuzz separated_fuzz template_fuzz)

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0

# fuzz <preset> <target> <seconds> [more input folders]: one bounded run.
fuzz() {
  local preset=$1 name=$2 time=$3
  shift 3
  local work=build/$preset/runs/$name
  mkdir -p "$work/corpus" "$work/crashes"
  if "build/$preset/fuzz/$name" -max_total_time="$time" -timeout=10 -rss_limit_mb=2560 \
       -artifact_prefix="$work/crashes/" "$work/corpus" "fuzz/corpus/$name" "$@" >"$work/log" 2>&1; then
    echo "$name ($preset): $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$work/log" | tail -1), no failure"
  else
    echo "$name ($preset): FAILED (log: $work/log, input kept in $work/crashes/)"
    tail -n 40 "$work/log"
    status=1
  fi
}

cmake --preset fuzz
cmake --build --preset fuzz -j2
ctest --preset fuzz
for bin in build/fuzz/fuzz/*_fuzz; do
  fuzz fuzz "$(basename "$bin")" "$seconds"
done

cmake --preset fuzz-scalar
cmake --build --preset fuzz-scalar -j2 --target "${model_targets[@]}"
for name in "${model_targets[@]}"; do
  fuzz fuzz-scalar "$name" "$scalar_seconds" "build/fuzz/runs/$name/corpus"
done
exit $status
