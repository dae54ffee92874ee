#!/usr/bin/env bash
# A ghost is seen in a second flight: after a flight through both gates of a small course
# with a second of thrust, a flight with half a second sees nothing but sky straight ahead
# at eye level, and the same flight with --ghost sees the first flight's glider there.
set -euo pipefail

# shellcheck source=lib/x11.bash
. "$(dirname "$0")/lib/x11.bash"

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
  # Four pictures a quarter of a second apart, from a second after the thrust on.
  sleep 0.75
  for shot in 1 2 3 4; do
    sleep 0.25
    import -window "$wid" "$work/flight$shot.png"
  done
  sleep 1.25
  keys Escape
  wait_for 20 name_prompt_shown || fail "no name prompt in the hall of fame"
  keys shift+g Return
  quit_with_escape 10
  [ "$status" -eq 0 ] || fail "exit status $status"
}

# Pixels other than sky straight ahead at eye level (the horizon's row, 133 rows up from the
# bottom of 200), where a glider flying the same line ahead is seen: the most of the four
# pictures of the flight.
ahead_pixels() {
  local most=0 n shot
  for shot in 1 2 3 4; do
    n=$(convert "$work/flight$shot.png" -crop 200x50+540+290 -depth 8 txt:- | grep -v '^#' | grep -vc "$SKY" || true)
    [ "$n" -gt "$most" ] && most=$n
  done
  echo "$most"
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
echo "ghost: all checks passed"
