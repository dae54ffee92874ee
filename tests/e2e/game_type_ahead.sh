#!/usr/bin/env bash
# Keys across the start and the end of a flight. A key typed in the moment the flight is
# being made (right after Return in the menu) stays in the key buffer, as the BIOS buffer
# keeps it, and reaches the name entry after the flight. A printable key held across the
# end of a flight types nothing into the name entry, however long it repeats.
set -euo pipefail

# shellcheck source=lib/x11.bash
. "$(dirname "$0")/lib/x11.bash"

start_xvfb
enter_test_courses
xset r rate 250 30  # the desktop's auto-repeat: after a quarter second, 30 a second

# "b" goes right behind Return, while the flight is being made, before its keys are taken.
# On a loaded machine the flight can be made before xdotool's next key arrives (the "b"
# then goes to the flight): up to three tries; a game that empties its key buffer at the
# flight's start fails every one.
for try in 1 2 3; do
  rm -f FLAT.HI
  launch
  xdotool search --name '^Kalven$' windowfocus --sync key --delay 1 Return b
  wait_for 20 window_pixel_is 40 20 "$SKY" || fail "the flight screen did not appear"
  thrust 1
  sleep 2.5
  keys Escape
  wait_for 20 name_prompt_shown || fail "no name prompt after the first flight"
  keys e e Return
  wait_for 10 test -f FLAT.HI || fail "the hall of fame was not saved"
  [ "$(sed -n 2p FLAT.HI)" = "bee" ] && break
  [ "$try" -lt 3 ] || fail "the key typed ahead did not reach the name: $(cat FLAT.HI)"
  quit_with_escape 10
done

# "x" held from the flight on into the name entry, repeating for a second and a half.
wait_for 20 window_pixel_is "$(cell_x 5)" "$(cell_y 14)" "$GREY" || fail "the menu did not come back"
fly_through_both_gates
key_down x
keys Escape
wait_for 20 name_prompt_shown || fail "no name prompt after the second flight"
sleep 1.5
key_up x
keys shift+a c e Return
wait_for 10 sh -c "grep -qx 'Ace' FLAT.HI" || fail "FLAT.HI holds: $(cat FLAT.HI)"
! grep -q x FLAT.HI || fail "the held x typed into the name: $(cat FLAT.HI)"
quit_with_escape 10
[ "$status" -eq 0 ] || fail "exit status $status"
echo "game type ahead: all checks passed"
