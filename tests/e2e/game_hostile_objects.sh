#!/usr/bin/env bash
# Hostile files of a course, read when its flight starts: an endless file (a link to
# /dev/zero), a FIFO, a directory and a file too large in place of its .OBJ and .COL.
# Each counts as missing: the flight starts, and closing the window (SIGTERM) during it
# ends the game with status 0.
set -euo pipefail

# shellcheck source=lib/x11.bash
. "$(dirname "$0")/lib/x11.bash"
# shellcheck source=lib/hostile.bash
. "$(dirname "$0")/lib/hostile.bash"

start_xvfb

for file in FLAT.OBJ FLAT.COL; do
  for kind in zero fifo directory huge; do
    hostile_dir "$file" "$kind"
    start_and_close "$file as $kind" flight
  done
done
echo "hostile object and colour files: all checks passed"
