#!/usr/bin/env bash
# The speed and height readout: off by default (the bottom right of the flight picture is
# the landscape only, as always), and with --instruments two lines of text above the next
# gate's name, at detail 1 and at detail 2.
set -euo pipefail

# shellcheck source=lib/x11.bash
. "$(dirname "$0")/lib/x11.bash"

start_xvfb
enter_test_courses
shots="$build/e2e-shots"
mkdir -p "$shots"

# readout_pixels FILE: the glyphs' white in the readout's place, rows 157 to 178 of 200
# from the top, the window's right 260 pixels.
readout_pixels() {
  convert "$1" -crop 260x100+1000+754 -depth 8 txt:- | grep -v '^#' | grep -ci '#FFFFFF' || true
}
# fly_shot [OPTION...]: half a second into a flight with a second of thrust, a picture.
fly_shot() {
  launch "$@"
  start_flight
  thrust 1
  sleep 0.5
  import -window "$wid" "$work/shot.png"
  keys Escape
  quit_with_escape 20
  [ "$status" -eq 0 ] || fail "exit status $status"
}

fly_shot
[ "$(readout_pixels "$work/shot.png")" -eq 0 ] || fail "a readout without --instruments"
for detail in 1 2; do
  fly_shot --instruments --detail "$detail"
  cp "$work/shot.png" "$shots/instruments-$detail.png"
  [ "$(readout_pixels "$work/shot.png")" -gt 100 ] || fail "no readout at detail $detail"
done
echo "instruments: all checks passed"
