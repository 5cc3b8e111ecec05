#!/usr/bin/env bash
# Installs what is missing, builds the release (GCC) and sanitizer (clang)
# configurations, runs every test in both, then runs each fuzz target briefly;
# prints how long each phase took at the end, also when one fails.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
bash "$root/scripts/install-deps.sh"

export HOURGLASS_HEADLESS=1
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

phases=()
phase_start=0
phase_name=""
begin() {
  end_phase
  phase_name=$1
  phase_start=$SECONDS
  echo "=== $phase_name"
}
end_phase() {
  if [ -n "$phase_name" ]; then
    phases+=("$(printf '%-16s %4d:%02d' "$phase_name" $(((SECONDS - phase_start) / 60)) $(((SECONDS - phase_start) % 60)))")
    phase_name=""
  fi
}
report() {
  local status=$?
  end_phase
  echo "=== phase times (m:ss)"
  printf '%s\n' "${phases[@]}"
  printf '%-16s %4d:%02d\n' total $((SECONDS / 60)) $((SECONDS % 60))
  exit "$status"
}
trap report EXIT

for config in release asan; do
  begin "$config: build"
  bash "$root/scripts/build.sh" "$config"
  begin "$config: test"
  # Under the sanitizer the leak check at a drawing test's exit now and then
  # crashes in its thread tracer on a graphics-driver thread still ending,
  # after the test itself passed; such a test runs again, and a test that
  # fails three times fails the run.
  repeat=()
  [ "$config" = asan ] && repeat=(--repeat until-pass:3)
  # The versus races play whole games in four processes for a minute each:
  # they run in the release build only, which keeps a two-core run in time;
  # the sanitizer still runs every other network test and the packet fuzzers.
  skip=""
  [ "$config" = asan ] && skip="-VersusRaceProcess.*"
  env ${skip:+GTEST_FILTER=$skip} ctest --test-dir "$root/build/$config" --output-on-failure -j "$jobs" --timeout 300 "${repeat[@]}"
done

begin "fuzz: build"
bash "$root/scripts/build.sh" asan hg_fuzz_targets
begin "fuzz: run"
bash "$root/scripts/fuzz.sh"
