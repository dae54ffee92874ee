#!/usr/bin/env bash
# Closing the window never loses a result: closed during a normal flight after passing
# every gate, the flight ends, the hall of fame takes the time with an empty name and is
# written, and the game ends with status 0. Closed in the menu, it simply ends.
set -euo pipefail

# shellcheck source=lib/x11.bash
. "$(dirname "$0")/lib/x11.bash"

start_xvfb
enter_test_courses

# --- Closed in the menu ---------------------------------------------------------------------
"$game" >"$work/out.log" 2>"$work/err.log" &
game_pid=$!
wait_for 60 has_window || fail "no window named Kalven appeared"
kill -TERM "$game_pid"
wait_exit 10
[ "$status" -eq 0 ] || fail "exit status $status after closing in the menu"

# --- Closed in a flight after both gates ------------------------------------------------------
launch
fly_through_both_gates
kill -TERM "$game_pid"
wait_exit 10
[ "$status" -eq 0 ] || fail "exit status $status after closing in a flight"
[ -f FLAT.HI ] || fail "the finished time was lost"
[ "$(wc -l <FLAT.HI)" -eq 2 ] || fail "FLAT.HI holds: $(cat FLAT.HI)"
[ -z "$(sed -n 2p FLAT.HI)" ] || fail "the name is not empty: $(sed -n 2p FLAT.HI)"
echo "game close: all checks passed"
