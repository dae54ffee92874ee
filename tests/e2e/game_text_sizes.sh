#!/usr/bin/env bash
# The text screens at every window size: at --scale 1 (320 x 240), --scale 2 and the
# 640 x 480 window the game picks on a desktop smaller than 960 x 720, every cell of the
# title screen that has ink in the 720 x 400 picture (F12 saves it, enlarged crisp) has
# ink in the window too: no border or stroke of a letter is dropped.
set -euo pipefail

# shellcheck source=lib/x11.bash
. "$(dirname "$0")/lib/x11.bash"

start_xvfb 800x600
enter_test_courses

# title_in_window W H: the highlighted course's blank cells (row 14, columns 5 to 10) are
# plain reverse video at the window's size W x H: the title screen is complete.
title_in_window() {
  window_pixel_is $(( (7 * 9 + 4) * $1 / 720 )) $(( (14 * 16 + 8) * $2 / 400 )) "$GREY"
}

reference=""
# check_size WxH [OPTION...]: starts the game, compares its window's ink with the picture's.
check_size() {
  local size=$1 w=${1%x*} h=${1#*x}
  shift
  "$game" "$@" >"$work/out.log" 2>"$work/err.log" &
  game_pid=$!
  wait_for 60 has_window || fail "no window named Kalven appeared ($*)"
  wid=$(window)
  wait_for 10 window_size_is "$size" || fail "the window is not $size ($*)"
  wid=$(window)
  wait_for 20 title_in_window "$w" "$h" || fail "no title screen at $size"
  if [ -z "$reference" ]; then
    keys F12
    wait_for 10 test -f kalven-0001.png || fail "F12 saved no screenshot"
    reference=$(ink_map kalven-0001.png)
    [ "$(printf '%s\n' "$reference" | tr -cd '#' | wc -c)" -gt 400 ] || fail "the title screen has hardly any ink"
  fi
  local shown
  shown=$(ink_map "$work/win.png")
  local missing
  missing=$(paste -d ' ' <(printf '%s\n' "$reference") <(printf '%s\n' "$shown") | awk '{
    for (c = 1; c <= 80; ++c) if (substr($1, c, 1) == "#" && substr($2, c, 1) != "#") printf "(%d,%d) ", c - 1, NR - 1 }')
  [ -z "$missing" ] || fail "at $size these cells lost their ink: $missing"
  kill -TERM "$game_pid"
  wait_exit 10
}

check_size 640x480            # what the game picks on this desktop
check_size 320x240 --scale 1
check_size 640x480 --scale 2
echo "game text sizes: all checks passed"
