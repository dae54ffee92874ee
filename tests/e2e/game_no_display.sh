#!/usr/bin/env bash
# Started with no display (no DISPLAY, no Wayland, as over ssh or from a console), the game
# says "no display" and ends at once, instead of waiting for keys in a window nobody can
# see; SDL's invisible drivers are taken only when asked for by name.
set -euo pipefail

# shellcheck source=lib/x11.bash
. "$(dirname "$0")/lib/x11.bash"

enter_test_courses
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$game" >"$work/out.log" 2>"$work/err.log" ||
  status=$?
[ "$status" -eq 1 ] || fail "exit status $status without a display"
grep -q "no display" "$work/err.log" || fail "no word of the missing display: $(cat "$work/err.log")"

# Asked for by name, the offscreen driver is taken: the game runs until it is ended.
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen "$game" >"$work/out.log" 2>"$work/err.log" &
game_pid=$!
sleep 2
kill -0 "$game_pid" 2>/dev/null || fail "the asked-for offscreen driver was refused: $(cat "$work/err.log")"
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=""
echo "game no display: all checks passed"
