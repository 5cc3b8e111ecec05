#!/usr/bin/env bash
# Configures and builds one configuration: release (default), asan or fuzz.
# Usage: scripts/build.sh [release|asan|fuzz] [ninja targets...]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
config=${1:-release}
shift || true
build="$root/build/$config"

case "$config" in
  release) options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  # Sanitized code builds at -O1 (tests at -O0, see cmake/Hourglass.cmake):
  # instrumented -O2 builds took three times as long for no better checks.
  asan)    options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g -DNDEBUG"
                    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g -DNDEBUG" -DHG_SANITIZE=ON -DHG_BENCH=OFF) ;;
  fuzz)    options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DHG_FUZZ=ON
                    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  *) echo "unknown configuration: $config" >&2; exit 2 ;;
esac

cmake -S "$root" -B "$build" -G Ninja "${options[@]}" >/dev/null
cmake --build "$build" -- "$@"
