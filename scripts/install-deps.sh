#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests need; does nothing when all are present.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache
  clang libclang-rt-14-dev lld
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libstb-dev libfreetype-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libenet-dev
  libegl-mesa0 libgl1-mesa-dri
  fonts-ipafont-gothic fonts-dejavu-core
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
