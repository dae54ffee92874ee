#!/usr/bin/env bash
# A plain joystick (SDL's virtual one: axes 0 and 1, button 0): the calibration answered
# with it and a flight through the course steered by it.
set -euo pipefail

# shellcheck source=lib/x11.bash
. "$(dirname "$0")/lib/x11.bash"
# shellcheck source=lib/stick.bash
. "$(dirname "$0")/lib/stick.bash"

start_xvfb
enter_test_courses
start_with_stick joystick
thrust_through_the_gates
keys Escape 2>/dev/null || true
wait_exit 10
[ "$status" -eq 0 ] || fail "exit status $status"
echo "game joystick: all checks passed"
