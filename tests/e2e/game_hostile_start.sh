#!/usr/bin/env bash
# Hostile files read at start: an endless file (a link to /dev/zero), a FIFO, a directory
# and a file too large in place of levels, OBJECTS and COLORS, and a course list of a
# million refused records. Each start reaches the menu or ends with a message within a
# deadline, never hangs, and closing the window (SIGTERM) always ends the game.
set -euo pipefail

# shellcheck source=lib/x11.bash
. "$(dirname "$0")/lib/x11.bash"
# shellcheck source=lib/hostile.bash
. "$(dirname "$0")/lib/hostile.bash"

start_xvfb

for file in levels OBJECTS COLORS; do
  for kind in zero fifo directory huge; do
    hostile_dir "$file" "$kind"
    start_and_close "$file as $kind" menu
  done
done

# A million records whose file names are refused, then the real courses: only the first
# twenty records are looked at, so the start is quick and says little.
hostile_dir levels none
awk 'BEGIN { for (i = 0; i < 1000000; i++) printf "\nEmpty\n0\n" }' >levels
cat "$source_dir/tests/data/game/levels" >>levels
start_and_close "a million refused records" menu
[ "$(grep -c 'refused' "$work/out.log")" -eq 20 ] || fail "not twenty refusals printed"
echo "hostile start files: all checks passed"
