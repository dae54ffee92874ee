#!/usr/bin/env bash
# Hostile files of a course, read when its flight starts and ends: an endless file (a
# link to /dev/zero), a FIFO, a directory and a file too large in place of its .TRN and
# .HI. Each counts as missing: for the .TRN the game shows its fatal message until the
# window is closed (status 10); with the .HI the flight starts, and closing the window
# during it ends the game with status 0 after the hall of fame has been read.
set -euo pipefail

# shellcheck source=lib/x11.bash
. "$(dirname "$0")/lib/x11.bash"
# shellcheck source=lib/hostile.bash
. "$(dirname "$0")/lib/hostile.bash"

start_xvfb

for file in FLAT.TRN FLAT.HI; do
  for kind in zero fifo directory huge; do
    hostile_dir "$file" "$kind"
    if [ "$file" = FLAT.TRN ]; then
      start_and_close "$file as $kind" message
      [ "$status" -eq 10 ] || fail "$file as $kind: status $status, not 10"
      grep -q "height-transformation" "$work/out.log" || fail "$file as $kind: no message"
    else
      start_and_close "$file as $kind" flight
    fi
  done
done
echo "hostile terrain and score files: all checks passed"
