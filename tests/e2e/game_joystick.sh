#!/usr/bin/env bash
# A plain joystick (SDL's virtual one: axes 0 and 1, button 0): the calibration answered
# with it and a flight through the course steered by it; with a dead zone of 10 % a small
# deflection reads as the centre and a full one still reaches the end.
set -euo pipefail

# shellcheck source=lib/x11.bash
. "$(dirname "$0")/lib/x11.bash"
# shellcheck source=lib/stick.bash
. "$(dirname "$0")/lib/stick.bash"

start_xvfb
enter_test_courses
start_with_stick joystick
thrust_through_the_gates
quit_with_escape 10
[ "$status" -eq 0 ] || fail "exit status $status"
# The dead zone, read through the window check's J key.
: >"$work/stick"
launch --platform-check --deadzone 10 --virtual-joystick "joystick:$work/stick"
stick "axis 0 3000" "axis 1 -3000"
sleep 0.3
keys j
wait_for 10 grep -q '^joystick ' "$work/out.log" || fail "J gave no joystick reading"
stick "axis 0 32767" "axis 1 -32768" "button 0 1"
sleep 0.3
keys j
wait_for 10 sh -c "[ \$(grep -c '^joystick ' '$work/out.log') -eq 2 ]" || fail "J gave no second reading"
[ "$(grep '^joystick ' "$work/out.log" | tr '\n' ',')" = "joystick 32768 32768 0,joystick 65535 0 1," ] \
  || fail "readings with a 10 % dead zone: $(grep '^joystick ' "$work/out.log" | tr '\n' ',')"
quit_with_escape 10
echo "game joystick: all checks passed"
