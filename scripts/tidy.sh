#!/usr/bin/env bash
# clang-tidy's checks (.clang-tidy: the bug-prone patterns) on the game's own sources, a
# few files per process, as many processes as cores (TIDY_JOBS to choose): "tidy.sh
# [BUILD-DIR]" takes the compile commands of BUILD-DIR (default build/, as scripts/build.sh
# makes it) and fails on the first file with a warning, printing every warning found.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build=$(cd "${1:-$root/build}" && pwd)
[ -f "$build/compile_commands.json" ] ||
  { echo "tidy.sh: no $build/compile_commands.json (scripts/build.sh makes it)" >&2; exit 2; }
command -v clang-tidy >/dev/null || { echo "tidy.sh: clang-tidy is missing (apt-get install clang-tidy)" >&2; exit 2; }
cd "$root"
# The game: its library's folders and the desktop backend (the web backend needs the
# browser build's compile commands, the tool and the tests are no part of the game).
files=(main/*.cpp replay/*.cpp vga/*.cpp letter/*.cpp voxel/*.cpp gen/*.cpp object/*.cpp handler/*.cpp
  timer/*.cpp pack/*.cpp platform/*.cpp platform/scripted/*.cpp platform/sdl/*.cpp image/*.cpp)
jobs=${TIDY_JOBS:-$(nproc)}
# clang-tidy counts the warnings of the headers it was told to leave alone on stderr.
if printf '%s\n' "${files[@]}" | xargs -P "$jobs" -n 4 clang-tidy -p "$build" --quiet \
  2> >(grep -v 'warnings\? generated\.$' >&2); then
  echo "clang-tidy: ${#files[@]} files of the game, no warning"
else
  echo "clang-tidy: warnings in the game's sources (above)" >&2
  exit 1
fi
