#!/usr/bin/env bash
# Configures and builds one configuration: release (default) or asan.
# Usage: scripts/build.sh [release|asan] [ninja targets...]
# release is GCC; asan is clang with the address and undefined-behaviour
# sanitizers and libFuzzer's coverage hooks, so its objects make both the
# sanitizer tests and the fuzz targets (scripts/fuzz.sh), and both compilers
# keep checking the code.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
config=${1:-release}
shift || true
build="$root/build/$config"

case "$config" in
  # Line tables are all the debug information anyone reads of these builds
  # (backtraces, sanitizer reports, profiles); full information took a third
  # of the compile time and most of the link time.
  release) options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
                    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++) ;;
  # Sanitized code builds at -O1 (tests at -O0, see cmake/Hourglass.cmake):
  # instrumented -O2 builds took three times as long for no better checks.
  asan)    options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG"
                    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" -DHG_SANITIZE=ON -DHG_FUZZ=ON
                    -DHG_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  *) echo "unknown configuration: $config" >&2; exit 2 ;;
esac

cmake -S "$root" -B "$build" -G Ninja "${options[@]}" >/dev/null
cmake --build "$build" -- "$@"
