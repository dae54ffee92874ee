#!/usr/bin/env bash
# The settings file kalven.cfg of the game directory: its window scale and frame-rate cap
# are taken (a flight draws no more than 60 frames a second), an unknown key and a bad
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
fps = 60
deadzone = 90
CFG

launch --record "$work/session.rec"
wait_for 10 window_size_is 640x480 || fail "scale = 2 was not taken"
grep -q "kalven.cfg:3: unknown key 'colour'" "$work/err.log" || fail "the unknown key was not reported: $(cat "$work/err.log")"
grep -q "kalven.cfg:5: deadzone needs" "$work/err.log" || fail "the bad value was not reported: $(cat "$work/err.log")"

keys Return
wait_for 20 window_pixel_is 20 10 "$SKY" || fail "the flight screen did not appear"
sleep 2
keys Escape
# Back on the text screen (the hall of fame: nobody finished).
off_the_flight() { ! window_pixel_is 20 10 "$SKY"; }
wait_for 20 off_the_flight || fail "Esc did not end the flight"
kill -TERM "$game_pid"
wait_exit 10
# Frames a second in the flight, by the game's own clock readings (PIT stamps) between
# its first and its last frame.
rate=$(awk '/^H / { if (!first) first = t; last = t; ++frames } /^T / { t = $2 }
  END { if (last > first) printf "%.1f", (frames - 1) * 1193181.667 / (last - first); else print 0 }' "$work/session.rec")
awk -v r="$rate" 'BEGIN { exit !(r > 10 && r <= 62) }' || fail "$rate frames a second at fps = 60"

# The command line wins over the file.
"$game" --scale 1 >"$work/out.log" 2>"$work/err.log" &
game_pid=$!
wait_for 60 has_window || fail "no window on the second start"
wait_for 10 window_size_is 320x240 || fail "--scale 1 did not win over the file"
kill -TERM "$game_pid"
wait_exit 10
echo "game settings: $rate frames a second at fps = 60; all checks passed"
