#!/usr/bin/env bash
# A flight at --detail 4: the flight pages are 1280 x 800, the window shows them at 4:3, and
# F12 saves the flight picture with the gates drawn into it at that resolution.
set -euo pipefail

# shellcheck source=lib/x11.bash
. "$(dirname "$0")/lib/x11.bash"

start_xvfb
enter_test_courses

"$game" --detail 4 >"$work/out.log" 2>"$work/err.log" &
game_pid=$!
wait_for 60 has_window || fail "no window named Kalven appeared"
wid=$(window)
# The title screen with the first course highlighted (its text cell 5, 14 in reverse video).
wait_for 20 window_pixel_is $(( (5 * 9 + 4) * 1280 / 720 )) $(( (14 * 16 + 8) * 960 / 400 )) "$GREY" \
  || fail "no highlighted course on the title screen"

# The first course with player one on Keyboard 1: straight into the flight.
keys Return
wait_for 20 window_pixel_is 40 20 "$SKY" || fail "the flight screen did not appear"
keys F12
wait_for 10 test -f kalven-0001.png || fail "F12 saved no screenshot"
cp kalven-0001.png "$build/e2e-detail-shot.png" 2>/dev/null || true

size=$(identify -format '%w x %h' kalven-0001.png)
case "$size" in
  "1280 x 800" | "1280 x 960") ;;
  *) fail "the screenshot is $size, not the 1280 x 800 page (or it at 4:3)" ;;
esac
[ "$(pixel kalven-0001.png 8 8)" = "$SKY" ] || fail "no sky at the top left of the screenshot"
# The gates are red and orange (red well above green); the sky, the ground and the
# instruments are not.
gate=$(convert kalven-0001.png -depth 8 -format %c histogram:info:- \
  | sed -n 's/^ *\([0-9]*\): *( *\([0-9]*\), *\([0-9]*\),.*/\1 \2 \3/p' \
  | awk '$2 > $3 + 60 { n += $1 } END { print n + 0 }')
[ "$gate" -gt 20000 ] || fail "only $gate pixels of gate colours in the screenshot"

echo "game detail: all checks passed"
