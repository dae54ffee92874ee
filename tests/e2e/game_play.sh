#!/usr/bin/env bash
# The game as a player meets it, in a real window under a virtual X server: the title
# screen, choosing a course and player one's controls (Keyboard 2), a flight through both
# gates of a small course, a name typed into the hall of fame and saved, an editing flight
# that places an object and saves the course, and Esc in the menu ending with status 0.
set -euo pipefail

# shellcheck source=lib/x11.bash
. "$(dirname "$0")/lib/x11.bash"

start_xvfb
enter_test_courses
shots="$build/e2e-shots"
mkdir -p "$shots"

launch

# --- The title screen: the first course highlighted in reverse video ----------------------
wait_for 20 window_pixel_is "$(cell_x 5)" "$(cell_y 14)" "$GREY" || fail "no highlighted course on the title screen"
window_pixel_is "$(cell_x 5)" "$(cell_y 15)" "#000000" || fail "the second course is highlighted too"
cp "$work/win.png" "$shots/title.png"

# --- Choosing: the course list follows the cursor; player one takes Keyboard 2 -----------
keys Down
wait_for 10 window_pixel_is "$(cell_x 5)" "$(cell_y 15)" "$GREY" || fail "cursor down did not move to the second course"
keys Up
wait_for 10 window_pixel_is "$(cell_x 5)" "$(cell_y 14)" "$GREY" || fail "cursor up did not come back to the first course"
# Cursor right frames player one's box; Enter moves it on to "  Keyboard 2"; cursor left
# goes back to the courses (the list is highlighted again).
keys Right
wait_for 10 window_pixel_is "$(cell_x 5)" "$(cell_y 14)" "#000000" || fail "cursor right did not leave the course list"
keys Return Left
wait_for 10 window_pixel_is "$(cell_x 5)" "$(cell_y 14)" "$GREY" || fail "cursor left did not return to the course list"

# --- A flight: Keyboard 2's thrust (X) for a second, straight through both gates ------------
start_flight
key_down x
sleep 1
key_up x
sleep 3
import -window "$wid" "$shots/flight.png"
keys Escape

# --- The hall of fame: player one finished and types a name --------------------------------
# The prompt's row shows text in grey; the name is typed into the first table row.
wait_for 20 name_prompt_shown || fail "no name prompt in the hall of fame"
cp "$work/win.png" "$shots/halloffame.png"
keys shift+a c e Return
wait_for 10 test -f FLAT.HI || fail "the hall of fame was not saved"
[ "$(sed -n 2p FLAT.HI)" = "Ace" ] || fail "FLAT.HI holds: $(cat FLAT.HI)"
time=$(sed -n 1p FLAT.HI)
awk -v t="$time" 'BEGIN { exit !(t > 1 && t < 5) }' || fail "finish time $time is not plausible"

# --- An editing flight: N places an object ahead, O ends the flight and saves --------------
wait_for 20 window_pixel_is "$(cell_x 5)" "$(cell_y 14)" "$GREY" || fail "the menu did not come back"
before=$(grep -c '^OBJECT$' FLAT.OBJ)
keys e
wait_for 20 window_pixel_is 40 20 "$SKY" || fail "the editing flight did not start"
keys n
sleep 0.3
keys o
wait_for 10 sh -c "[ \$(grep -c '^OBJECT\$' FLAT.OBJ) -eq $((before + 1)) ]" \
  || fail "the editor did not save a new object: $(grep -c '^OBJECT$' FLAT.OBJ) objects"
grep -q '^USE:' FLAT.OBJ || fail "the saved course has no USE lines"
tail -n 1 FLAT.OBJ | grep -qx EOF || fail "the saved course does not end with EOF"

# --- Back in the menu (no hall of fame after editing): Esc leaves with status 0 ------------
wait_for 20 window_pixel_is "$(cell_x 5)" "$(cell_y 14)" "$GREY" || fail "no menu after the editing flight"
# (The window may be gone before xdotool has sent the key's release.)
quit_with_escape 10
[ "$status" -eq 0 ] || fail "exit status $status after Esc"
echo "game play: all checks passed"
