#!/usr/bin/env bash
# Keys of one's own: F2 in the menu opens the Controls screen, where Keyboard 1's "faster"
# gets the key W (saved in kalven.cfg); the next game flies through both gates of the
# small course on W alone, and its recording verifies with the shipped keys, as the game
# saw them.
set -euo pipefail

# shellcheck source=lib/x11.bash
. "$(dirname "$0")/lib/x11.bash"

start_xvfb
enter_test_courses
shots="$build/e2e-shots"
mkdir -p "$shots"

# The screen's title, row 1 from column 31, in a picture of the window.
controls_shown() {
  import -window "$wid" "$work/controls.png" 2>/dev/null &&
    ink_map "$work/controls.png" | sed -n 2p | cut -c32-48 | grep -qx "$(ink_of 'KALVEN - CONTROLS')"
}

# --- F2: Keyboard 1's "faster" (the fifth action) takes W ---------------------------------
launch
wait_for 20 window_pixel_is "$(cell_x 5)" "$(cell_y 14)" "$GREY" || fail "no menu"
keys F2
wait_for 10 controls_shown || fail "F2 did not show the Controls screen"
keys Down Down Down Down Return
# The message row, 16, from column 4.
wait_for 10 text_at 16 4 "Press the new key for" || fail "Enter did not ask for the new key"
keys w
wait_for 10 text_at 16 4 "W is the new key for" || fail "W was not taken"
cp "$work/text.png" "$shots/controls.png"
keys Escape
wait_for 10 grep -qx 'keyboard1-thrust-up = W' kalven.cfg || fail "kalven.cfg holds: $(cat kalven.cfg 2>/dev/null)"
wait_for 10 window_pixel_is "$(cell_x 5)" "$(cell_y 14)" "$GREY" || fail "the menu did not come back"
quit_with_escape 10
[ "$status" -eq 0 ] || fail "exit status $status"

# --- The next game: W is the thrust ------------------------------------------------------
launch
start_flight
key_down w
sleep 1
key_up w
sleep 2.5
keys Escape
wait_for 20 name_prompt_shown || fail "no name prompt: the flight on W did not finish"
keys shift+w Return
wait_for 10 test -f FLAT.HI || fail "the hall of fame was not saved"
quit_with_escape 10
[ "$status" -eq 0 ] || fail "exit status $status"
"$build/kalven-tool" replay replays/FLAT-01.flight --verify >"$work/verify.log" 2>&1 ||
  fail "the flight on W does not verify: $(cat "$work/verify.log")"
echo "controls: all checks passed"
