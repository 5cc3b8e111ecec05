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
  asan)    options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DHG_SANITIZE=ON -DHG_BENCH=OFF) ;;
  fuzz)    options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DHG_FUZZ=ON
                    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  *) echo "unknown configuration: $config" >&2; exit 2 ;;
esac

cmake -S "$root" -B "$build" -G Ninja "${options[@]}" >/dev/null
cmake --build "$build" -- "$@"
