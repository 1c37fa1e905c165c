#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each one for a bounded
# number of inputs, starting from its seeds in tests/fuzz/seeds/<target>/.
# Fails when any target crashes, reports undefined behaviour or memory
# misuse, or finds a broken round trip; the input that did it is kept in
# build-fuzz/crashes/. HOURLOOM_FUZZ_RUNS (default 50000) sets the number of
# inputs per target, HOURLOOM_FUZZ_SEED (default 1) the random seed, and
# JOBS (default: one per core) the parallel jobs of the build.
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${HOURLOOM_FUZZ_RUNS:-50000}"
seed="${HOURLOOM_FUZZ_SEED:-1}"

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DHOURLOOM_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"${JOBS:-$(nproc)}"

rm -rf build-fuzz/crashes && mkdir -p build-fuzz/crashes
# Scratch files of the targets stay inside the build folder.
rm -rf build-fuzz/tmp && mkdir -p build-fuzz/tmp
export TMPDIR="$PWD/build-fuzz/tmp"
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

failed=()
for seeds in tests/fuzz/seeds/*/; do
  target="$(basename "$seeds")"
  corpus="build-fuzz/corpus/$target"
  log="build-fuzz/$target.log"
  rm -rf "$corpus" && mkdir -p "$corpus"
  # New inputs go to the scratch corpus, never into the seeds.
  if "build-fuzz/fuzz_$target" -runs="$runs" -seed="$seed" -max_len=4096 -timeout=10 \
       -artifact_prefix="build-fuzz/crashes/$target-" "$corpus" "$seeds" >"$log" 2>&1; then
    done_line="$(grep -E '^Done [0-9]+ runs' "$log" | tail -n1)"
    echo "fuzz_$target: ${done_line:-finished}"
  else
    echo "fuzz_$target: FAILED (log in $log)"
    grep -E 'ERROR|runtime error|broken|SUMMARY|artifact_prefix|Test unit written' "$log" | head -n 20 || true
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing failed: ${failed[*]}"
  exit 1
fi
echo "Fuzzing: every target ran $runs inputs without a fault"
