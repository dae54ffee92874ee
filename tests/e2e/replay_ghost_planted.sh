#!/usr/bin/env bash
# Recordings planted as the course's best: with --ghost the flight still starts. A FIFO is
# refused unopened (no ghost, said on standard error), Esc still ends the flight and the
# game still quits; a recording that claims the most frames a recording may have (a real
# flight with its frame count edited) gives its ghost within a bounded memory.
set -euo pipefail

# shellcheck source=lib/x11.bash
. "$(dirname "$0")/lib/x11.bash"

start_xvfb
enter_test_courses
mkdir replays
mkfifo replays/FLAT-01.flight

launch --ghost
start_flight
keys Escape
quit_with_escape 20
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q "no ghost: replays/FLAT-01.flight: not a regular file" "$work/err.log" ||
  fail "no word of the refused ghost: $(cat "$work/err.log")"
[ -p replays/FLAT-01.flight ] || fail "the FIFO was replaced"

rm replays/FLAT-01.flight
cp "$source_dir/tests/data/recordings/flat_finish.flight" replays/FLAT-01.flight
perl -0pi -e 's/\nframes \d+\n/\nframes 33554432\n/' replays/FLAT-01.flight
grep -aq "^frames 33554432$" replays/FLAT-01.flight || fail "the frame count was not edited"
launch --ghost
start_flight
peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$game_pid/status")
[ "$peak" -lt 400000 ] || fail "the ghost's way took $peak kB"
keys Escape
quit_with_escape 20
[ "$status" -eq 0 ] || fail "exit status $status with the huge ghost"
echo "planted ghost: all checks passed"
