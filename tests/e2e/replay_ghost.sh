#!/usr/bin/env bash
# A ghost is seen in a second flight: after a flight through both gates of a small course
# with a second of thrust, a flight with half a second sees nothing but sky straight ahead
# at eye level, and the same flight with --ghost sees the first flight's glider there;
# --ghost 2 and --ghost FILE show those flights' gliders, a missing entry is said; with
# --splits the gates' times are on the picture after the finish, and the tool prints them.
set -euo pipefail

# shellcheck source=lib/x11.bash
. "$(dirname "$0")/lib/x11.bash"
# shellcheck source=lib/ghost.bash
. "$(dirname "$0")/lib/ghost.bash"

start_xvfb
enter_test_courses
shots="$build/e2e-shots"
mkdir -p "$shots"

# fly SECONDS-OF-THRUST [OPTION...]: one flight on FLAT, a screenshot 1.5 s in, the name "G".
fly() {
  local thrust=$1
  shift
  launch "$@"
  start_flight
  thrust "$thrust"
  flight_pictures
  finish_as_g
}

# fly_short SECONDS-OF-THRUST [OPTION...]: as fly, for a flight too slow to reach the
# finish before its Esc: no name is asked, the hall of fame waits for any key.
fly_short() {
  local thrust=$1
  shift
  launch "$@"
  start_flight
  thrust "$thrust"
  flight_pictures
  keys Escape
  quit_with_escape 20
  [ "$status" -eq 0 ] || fail "exit status $status"
}

fly 1
[ -f replays/FLAT-01.flight ] || fail "the first flight was not kept"
fly 0.5
without=$(ahead_pixels)
cp "$work/flight2.png" "$shots/no_ghost.png"
fly 0.5 --ghost
with=$(ahead_pixels)
cp "$work/flight2.png" "$shots/ghost.png"
[ "$without" -eq 0 ] || fail "$without pixels ahead without a ghost"
[ "$with" -gt 100 ] || fail "no ghost ahead ($with pixels)"
[ "$(grep -c . FLAT.HI)" -eq 6 ] || fail "the ghost entered the hall of fame: $(cat FLAT.HI)"

# Any ghost: entry 2 (a half second of thrust) and a recording file (the record, copied
# out of the hall of fame) are both ahead of a flight with a quarter second.
cp replays/FLAT-01.flight "$work/record.flight"
# A ghost of an entry that does not exist beside it is said, and left out.
fly_short 0.25 --ghost 15 --ghost 2
[ "$(ahead_pixels)" -gt 100 ] || fail "no ghost of entry 2 ahead"
grep -q "entry 15 of FLAT's hall of fame has no recording" "$work/err.log" || fail "no word of the missing ghost"
fly_short 0.25 --ghost "$work/record.flight"
[ "$(ahead_pixels)" -gt 100 ] || fail "no ghost of the recording file ahead"
cp "$work/flight2.png" "$shots/ghost_file.png"

# Split times: after the finish, the window's top left holds the table of the gates
# (rows 5 to 27 of 200 from the top); without --splits it is sky there.
split_text_pixels() {
  convert "$1" -crop 560x110+20+24 -depth 8 txt:- | grep -v '^#' | grep -vc "$SKY" || true
}
splits_fly() {
  launch "$@"
  start_flight
  thrust 1
  sleep 3
  import -window "$wid" "$work/finished.png"
  keys Escape
  wait_for 20 name_prompt_shown || fail "no name prompt in the hall of fame"
  keys shift+s Return
  quit_with_escape 10
}
splits_fly
[ "$(split_text_pixels "$work/finished.png")" -eq 0 ] || fail "text at the top left without --splits"
splits_fly --splits --ghost
cp "$work/finished.png" "$shots/splits.png"
[ "$(split_text_pixels "$work/finished.png")" -gt 200 ] || fail "no split times after the finish"
"$build/kalven-tool" replay replays/FLAT-01.flight --splits | grep -q '^player 1: gate 1 [0-9.]* s gate 2 [0-9.]* s$' ||
  fail "the tool gives no split times"
echo "ghost: all checks passed"
