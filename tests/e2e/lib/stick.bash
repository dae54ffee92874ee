# Shared by the gamepad tests: the game with SDL's virtual joystick (--virtual-joystick),
# player one on "Joystick 1", the calibration answered with the stick and its button.

# stick LINE...: lines for the simulated stick, taken by the game as they arrive.
stick() { printf '%s\n' "$@" >>"$work/stick"; }

# start_with_stick KIND: the game with a simulated KIND (controller or joystick), player
# one moved on to Joystick 1 (Keyboard 1 -> Keyboard 2 -> Joystick 1), then the flight
# started and the calibration answered: centre, up/left with the button, down/right.
start_with_stick() {
  : >"$work/stick"
  launch --virtual-joystick "$1:$work/stick"
  keys Right Return Return Left Return
  wait_for 10 logged "release joystick" || fail "no calibration for the joystick"
  wait_for 10 logged "move joystick up / left and press button" || fail "the centre was not taken"
  stick "axis 0 -32768" "axis 1 -32768" "button 0 1"
  sleep 0.2
  stick "button 0 0"
  wait_for 10 logged "move joystick down / right and press button" || fail "the first corner was not taken"
  stick "axis 0 32767" "axis 1 32767" "button 0 1"
  wait_for 10 logged "Accept calibration? (y/n)" || fail "the second corner was not taken"
  stick "button 0 0" "axis 0 0" "axis 1 0"
  logged "pdx:32767 ndx:-32768" || fail "calibrated x range: $(grep pdx "$work/out.log")"
  keys y
  wait_for 20 window_pixel_is 40 20 "$SKY" || fail "the flight screen did not appear"
}

# thrust_through_the_gates: the button held with the stick forward sets the thrust for a
# second; then the glider passes both gates, Esc ends the flight and the name is entered.
thrust_through_the_gates() {
  stick "button 0 1" "axis 1 -32768"
  sleep 1
  stick "axis 1 0" "button 0 0"
  sleep 2.5
  keys Escape
  wait_for 20 name_prompt_shown || fail "no name prompt: the course was not finished"
  keys s t i c k Return
  wait_for 10 test -f FLAT.HI || fail "the hall of fame was not saved"
  [ "$(sed -n 2p FLAT.HI)" = "stick" ] || fail "FLAT.HI holds: $(cat FLAT.HI)"
}
