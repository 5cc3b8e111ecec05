#!/usr/bin/env bash
# Installs what is missing, builds the release and sanitizer configurations,
# runs every test in both, then runs each fuzz target briefly.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
bash "$root/scripts/install-deps.sh"

export HOURGLASS_HEADLESS=1
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

for config in release asan; do
  echo "=== $config: build"
  bash "$root/scripts/build.sh" "$config"
  echo "=== $config: test"
  ctest --test-dir "$root/build/$config" --output-on-failure -j "$jobs" --timeout 300
done

bash "$root/scripts/fuzz.sh"
