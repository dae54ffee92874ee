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
"$game" >"$work/out.log" 2>"$work/err.log" &
game_pid=$!
wait_for 60 has_window || fail "no window named Kalven appeared"
wid=$(window)
keys Return
wait_for 20 window_pixel_is 40 20 "$SKY" || fail "the flight screen did not appear"
key_down slash
sleep 1
key_up slash
sleep 2.5
kill -TERM "$game_pid"
wait_exit 10
[ "$status" -eq 0 ] || fail "exit status $status after closing in a flight"
[ -f FLAT.HI ] || fail "the finished time was lost"
[ "$(wc -l <FLAT.HI)" -eq 2 ] || fail "FLAT.HI holds: $(cat FLAT.HI)"
[ -z "$(sed -n 2p FLAT.HI)" ] || fail "the name is not empty: $(sed -n 2p FLAT.HI)"
echo "game close: all checks passed"
