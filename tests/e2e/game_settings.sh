#!/usr/bin/env bash
# The settings file kalven.cfg of the game directory: its window scale and frame-rate cap
# are taken (a flight draws no more than 25 frames a second), an unknown key and a bad
# value are reported with file and line and otherwise ignored, and the command line wins.
set -euo pipefail

# shellcheck source=lib/x11.bash
. "$(dirname "$0")/lib/x11.bash"

start_xvfb
enter_test_courses
cat >kalven.cfg <<'CFG'
# a player's settings
scale = 2
colour = blue
fps = 25
deadzone = 90
CFG

"$game" --record "$work/session.rec" >"$work/out.log" 2>"$work/err.log" &
game_pid=$!
wait_for 60 has_window || fail "no window named Kalven appeared"
wid=$(window)
[ "$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')" = "640x480" ] || fail "scale = 2 was not taken"
grep -q "kalven.cfg:3: unknown key 'colour'" "$work/err.log" || fail "the unknown key was not reported: $(cat "$work/err.log")"
grep -q "kalven.cfg:5: deadzone needs" "$work/err.log" || fail "the bad value was not reported: $(cat "$work/err.log")"

start=$(date +%s.%N)
keys Return
wait_for 20 window_pixel_is 20 10 "$SKY" || fail "the flight screen did not appear"
sleep 1.5
keys Escape
# Back on the text screen (the hall of fame: nobody finished).
off_the_flight() { ! window_pixel_is 20 10 "$SKY"; }
wait_for 20 off_the_flight || fail "Esc did not end the flight"
kill -TERM "$game_pid"
wait_exit 10
end=$(date +%s.%N)
frames=$(grep -c '^H ' "$work/session.rec")
awk -v f="$frames" -v s="$start" -v e="$end" 'BEGIN { exit !(f > 10 && f <= 25 * (e - s) + 2) }' \
  || fail "$frames frames in $(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }') seconds at fps = 25"

# The command line wins over the file.
"$game" --scale 1 >"$work/out.log" 2>"$work/err.log" &
game_pid=$!
wait_for 60 has_window || fail "no window on the second start"
[ "$(xdotool getwindowgeometry "$(window)" | sed -n 's/.*Geometry: //p')" = "320x240" ] || fail "--scale 1 did not win over the file"
kill -TERM "$game_pid"
wait_exit 10
echo "game settings: $frames frames at fps = 25; all checks passed"
