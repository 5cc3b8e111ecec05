#!/usr/bin/env bash
# Links the libFuzzer targets from the sanitizer build's objects (build/asan)
# and runs each one for a bounded time on its seed corpus, as many at once as
# there are cores. FUZZ_SECONDS (default 8) and FUZZ_RUNS (default 200000)
# bound each target.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
if ! ls "$root"/tests/fuzz/*.cpp >/dev/null 2>&1; then
  exit 0
fi

echo "=== fuzz: build"
bash "$root/scripts/build.sh" asan hg_fuzz_targets
build="$root/build/asan"
logs="$build/fuzz-logs"
rm -rf "$logs"
mkdir -p "$logs"

# One target: its seeds, then the bounded run; the log keeps the last lines.
run_one() {
  local fuzzer=$1 name corpus
  name=$(basename "$fuzzer")
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  # Each fuzz target writes its own seeds when asked (see tests/fuzz).
  HOURGLASS_WRITE_SEEDS="$corpus" "$fuzzer" -runs=0 >/dev/null 2>&1 || true
  if "$fuzzer" -runs="${FUZZ_RUNS:-200000}" -max_total_time="${FUZZ_SECONDS:-8}" \
    -rss_limit_mb=2048 -print_final_stats=0 "$corpus" >"$logs/$name.log" 2>&1; then
    echo "=== fuzz: $name"
    tail -n 3 "$logs/$name.log"
  else
    echo "=== fuzz: $name FAILED"
    tail -n 60 "$logs/$name.log"
    return 1
  fi
}
export -f run_one
export build logs

fuzzers=()
for fuzzer in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] && fuzzers+=("$fuzzer")
done
printf '%s\n' "${fuzzers[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run_one "$1"' _ {}
