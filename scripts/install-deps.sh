#!/usr/bin/env bash
# Installs, with apt-get, whatever of the build's Debian packages is missing.
# Usage: install-deps.sh [extra packages...]
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev qt6-svg-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev
          clang libclang-rt-14-dev libpng-dev "$@")
# The Python module: Debian's own interpreter with its NumPy stack.
packages+=(python3 python3-dev pybind11-dev python3-numpy python3-scipy python3-pytest python3-matplotlib)
# The import benchmark's yardstick, pandas' C reader.
packages+=(python3-pandas)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
