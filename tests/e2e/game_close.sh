#!/usr/bin/env bash
# Closing the window never loses a result: closed during a normal flight after passing
# every gate, the flight ends, the hall of fame takes the time with an empty name and is
# written, and the game ends with status 0. Closed in the menu, it simply ends. Closed
# either way: by the window manager's close button, and by SIGTERM (the session ending).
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

# --- The close button, in the menu and in a flight after both gates -------------------------
launch
wait_for 20 window_pixel_is "$(cell_x 5)" "$(cell_y 14)" "$GREY" || fail "no menu"
wm_close
wait_exit 10
[ "$status" -eq 0 ] || fail "exit status $status after the close button in the menu"
rm FLAT.HI
launch
fly_through_both_gates
wm_close
wait_exit 10
[ "$status" -eq 0 ] || fail "exit status $status after the close button in a flight"
[ -f FLAT.HI ] || fail "the close button lost the finished time"
[ "$(wc -l <FLAT.HI)" -eq 2 ] || fail "FLAT.HI holds after the close button: $(cat FLAT.HI)"
echo "game close: all checks passed"
