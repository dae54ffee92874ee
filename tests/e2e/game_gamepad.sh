#!/usr/bin/env bash
# A game controller (SDL's virtual one: left stick, A): the calibration answered with it, a
# flight through the course steered by it; pulled out in the flight, the game flies on
# without it (no crash, no hang), and plugged back in it steers again.
set -euo pipefail

# shellcheck source=lib/x11.bash
. "$(dirname "$0")/lib/x11.bash"
# shellcheck source=lib/stick.bash
. "$(dirname "$0")/lib/stick.bash"

start_xvfb
enter_test_courses
start_with_stick controller

stick unplug
sleep 0.5
kill -0 "$game_pid" 2>/dev/null || fail "the game ended when the controller was pulled out"
frames_shown() { import -window "$wid" "$work/a.png" && sleep 0.3 && import -window "$wid" "$work/b.png" && ! cmp -s "$work/a.png" "$work/b.png"; }
wait_for 10 frames_shown || fail "the flight stands still without the controller"
stick plug
thrust_through_the_gates
quit_with_escape 10
[ "$status" -eq 0 ] || fail "exit status $status"
echo "game gamepad: all checks passed"
