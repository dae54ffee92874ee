#!/usr/bin/env bash
# Esc held a moment too long at the end of a flight: the flight ends, and the name entry
# of the hall of fame keeps waiting while the key repeats (held from before the screen
# began); the name typed then is saved, and a fresh Esc in the menu still ends the game.
set -euo pipefail

# shellcheck source=lib/x11.bash
. "$(dirname "$0")/lib/x11.bash"

start_xvfb
enter_test_courses
xset r rate 250 30  # the desktop's auto-repeat: after a quarter second, 30 a second

launch
# Through both gates, then Esc held for a second and a half.
fly_through_both_gates
key_down Escape
wait_for 20 name_prompt_shown || fail "no name prompt in the hall of fame"
sleep 1.5
key_up Escape
sleep 0.3
kill -0 "$game_pid" 2>/dev/null || fail "the held Esc ended the game"
[ ! -f FLAT.HI ] || fail "the held Esc ended the name entry: $(cat FLAT.HI)"
name_prompt_shown || fail "the name entry is gone"

keys shift+a c e Return
wait_for 10 test -f FLAT.HI || fail "the hall of fame was not saved"
[ "$(sed -n 2p FLAT.HI)" = "Ace" ] || fail "FLAT.HI holds: $(cat FLAT.HI)"
wait_for 20 window_pixel_is "$(cell_x 5)" "$(cell_y 14)" "$GREY" || fail "the menu did not come back"
quit_with_escape 10
[ "$status" -eq 0 ] || fail "exit status $status after Esc"
echo "game held esc: all checks passed"
