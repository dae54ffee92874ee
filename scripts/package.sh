#!/usr/bin/env bash
# The package command: builds the Debian package of the game, kalven_VERSION_amd64.deb, in
# build/ (or in the build directory given). Installing it puts kalven and kalven-tool in
# /usr/games, the courses in /usr/share/games/kalven, and the game in the desktop's menu.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build}")"
"$root/scripts/deps.sh" package
# A build directory of the tests is used as it is; a new one builds only the programs.
if ! grep -qx 'KALVEN_SDL:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKALVEN_SDL=ON -DKALVEN_TESTS=OFF \
    -DKALVEN_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j "$(nproc)" >/dev/null
cd "$build"
rm -f kalven_*_amd64.deb
cpack -G DEB >cpack.log 2>&1 || { cat cpack.log >&2; exit 1; }
ls "$build"/kalven_*_amd64.deb
