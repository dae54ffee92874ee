#!/usr/bin/env bash
# A flight at --detail 4: the flight pages are 1280 x 800, the window shows them at 4:3, F12
# saves the flight picture with the gates drawn into it at that resolution, and the flight
# goes through both gates of the small course into the hall of fame as at the original detail.
set -euo pipefail

# shellcheck source=lib/x11.bash
. "$(dirname "$0")/lib/x11.bash"

start_xvfb
enter_test_courses

launch --detail 4
# The title screen with the first course highlighted (its text cell 5, 14 in reverse video).
wait_for 20 window_pixel_is "$(cell_x 5)" "$(cell_y 14)" "$GREY" || fail "no highlighted course on the title screen"

# The first course with player one on Keyboard 1: into the flight, thrust (/) held for a
# second, a screenshot at once with both gates ahead.
start_flight
key_down slash
keys F12
sleep 1
key_up slash
wait_for 10 test -f kalven-0001.png || fail "F12 saved no screenshot"
cp kalven-0001.png "$build/e2e-detail-shot.png" 2>/dev/null || true

# The 1280 x 800 page at 4:3. Every screenshot is at least 1280 x 960, so its size alone
# does not tell the detail: the picture must also hold 1280 columns of its own. Taking
# every other column and doubling it changes nothing in a page of 640 columns or fewer
# (detail 1 or 2, each of its pixels two or more columns wide) and changes the edges of
# the landscape and the gates at detail 4.
size=$(identify -format '%w x %h' kalven-0001.png)
[ "$size" = "1280 x 960" ] || fail "the screenshot is $size, not the 1280 x 800 page at 4:3 (1280 x 960)"
convert kalven-0001.png -sample '640x960!' -sample '1280x960!' "$work/coarse.png"
fine=$(compare -metric AE kalven-0001.png "$work/coarse.png" null: 2>&1 || true)
[ "${fine%%[!0-9]*}" -gt 1000 ] 2>/dev/null || fail "the screenshot is no finer than 640 columns ($fine pixels differ from it halved)"
[ "$(pixel kalven-0001.png 8 8)" = "$SKY" ] || fail "no sky at the top left of the screenshot"
# The gates are red and orange (red well above green); the sky, the ground and the
# instruments are not.
gate=$(convert kalven-0001.png -depth 8 -format %c histogram:info:- \
  | sed -n 's/^ *\([0-9]*\): *( *\([0-9]*\), *\([0-9]*\),.*/\1 \2 \3/p' \
  | awk '$2 > $3 + 60 { n += $1 } END { print n + 0 }')
[ "$gate" -gt 20000 ] || fail "only $gate pixels of gate colours in the screenshot"

# Through both gates: the hall of fame asks for a name and keeps a plausible time.
sleep 3
keys Escape
wait_for 20 name_prompt_shown || fail "no name prompt in the hall of fame"
keys shift+a c e Return
wait_for 10 test -f FLAT.HI || fail "the hall of fame was not saved"
[ "$(sed -n 2p FLAT.HI)" = "Ace" ] || fail "FLAT.HI holds: $(cat FLAT.HI)"
time=$(sed -n 1p FLAT.HI)
awk -v t="$time" 'BEGIN { exit !(t > 1 && t < 5) }' || fail "finish time $time is not plausible"
wait_for 20 window_pixel_is "$(cell_x 5)" "$(cell_y 14)" "$GREY" || fail "the menu did not come back"
quit_with_escape 10
[ "$status" -eq 0 ] || fail "exit status $status after Esc"
echo "game detail: all checks passed"
