#!/usr/bin/env bash
# Installs what is missing, builds the game and its sample data, and runs it
# (headless when there is no display).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" release

bin="$root/build/release"
if [ -x "$bin/tools/mkres/mkres" ]; then
  "$bin/tools/mkres/mkres" "$bin/app"
fi
# The sample Steam folder mkres wrote (accounts, friends, filled boards, a
# shared ghost run); rewritten by every run of this script, so the boards the
# game changed start over, while the accounts' own folders stay.
export HOURGLASS_STEAM_DATA=${HOURGLASS_STEAM_DATA:-$bin/app/steamdata}
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  export HOURGLASS_HEADLESS=${HOURGLASS_HEADLESS:-1}
fi
cd "$bin/app"
exec ./hourglass
