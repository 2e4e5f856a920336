#!/usr/bin/env bash
# Fuzzes every reader of outside data with libFuzzer for a bounded time.
#
#   bash scripts/fuzz.sh [--seconds N] [--build DIR] [--quick] [target ...]
#
# Builds the fuzz targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer in DIR
# (default build/fuzz; --quick: without optimisation, which builds faster and fuzzes slower,
# for short runs), then runs each target (default: all) for N seconds (default 60),
# starting from the seeds in fuzz/corpus/<target> and the kept crashes in
# fuzz/regressions/<target>. Inputs that add coverage collect in DIR/corpus/<target>. A crash,
# a leak, a hang of more than 10 seconds or more than 2 GB of memory fails the run; the input
# is saved as DIR/artifacts/<target>-*. Keep it in fuzz/regressions/<target>/ once the fault
# is fixed: the normal test run replays that folder.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
build=build/fuzz
optimise=-O1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --quick) optimise=-O0; shift ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is missing; scripts/setup.sh installs it" >&2
  exit 1
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
  # Optimised a little by default: the fuzzers run more inputs per second.
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="$optimise -g" -DZELKO_FUZZ=ON -DZELKO_SANITIZE=ON -DZELKO_GUI=OFF \
    -DZELKO_TESTS=OFF >/dev/null
fi
if ! cmake --build "$build" --target zelko_fuzzers -j "$(nproc)" >"$build/build.log" 2>&1; then
  tail -n 40 "$build/build.log"
  echo "fuzz: the build failed" >&2
  exit 1
fi
if [ ${#targets[@]} -eq 0 ]; then
  for program in "$build"/fuzz/fuzz_*; do targets+=("${program##*/fuzz_}"); done
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/artifacts"
passed=0
failed=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus" "fuzz/regressions/$target"
  log="$build/artifacts/$target.log"
  if "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=8192 -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
      "$corpus" "fuzz/corpus/$target" "fuzz/regressions/$target" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz: $target: ${runs:-?} inputs in ${seconds} s, no fault"
    passed=$((passed + 1))
  else
    echo "fuzz: $target: FAULT, see $log and $build/artifacts/$target-*"
    tail -n 30 "$log"
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
