#!/usr/bin/env bash
# A FIFO planted as the course's best recording: with --ghost the flight still starts (no
# ghost, said on standard error), Esc still ends it and the game still quits.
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
echo "planted ghost: all checks passed"
