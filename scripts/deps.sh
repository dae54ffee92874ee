#!/usr/bin/env bash
# Installs the Debian packages the game needs: "deps.sh play" for playing, "deps.sh test"
# for building and running every test. Without root it prints the apt-get line and stops.
set -euo pipefail

packages=(g++ cmake make pkg-config libsdl2-dev libpng-dev liblzma-dev libgif-dev unifont)
if [ "${1:-play}" = "test" ]; then
  packages+=(libgtest-dev libbenchmark-dev xvfb xauth xdotool imagemagick x11-utils python3)
  # The fuzz targets of the file readers: clang with libFuzzer and the sanitizer runtimes.
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Run this, then try again:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}" >/dev/null
