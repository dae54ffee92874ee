# Shared by the end-to-end tests: a private Xvfb, waiting on observable state, keys into
# the Kalven window, pixels of screenshots. Sourcing it finds the game (skipping the test
# when it is not built), makes the temp dir `work` and removes it again at exit.

build=${KALVEN_BUILD:?KALVEN_BUILD must name the build directory}
source_dir=${KALVEN_SOURCE:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)}
game="$build/kalven"
if [ ! -x "$game" ]; then
  echo "skipped: $game is not built (configure with -DKALVEN_SDL=ON)"
  exit 77
fi
work=$(mktemp -d)
# SDL wants a runtime directory of the user's; a private one keeps its warning away.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
xvfb_pid=""
game_pid=""
trap e2e_cleanup EXIT
# A command that fails outside any test of it ends the script (set -e): say which.
set -E
trap 'echo "FAIL: line $LINENO of $(basename "${BASH_SOURCE[0]:-$0}"): $BASH_COMMAND" >&2' ERR

# A test killed from outside (CTest's timeout sends SIGKILL) runs no EXIT trap, and a game
# left in a flight would spin on for ever: a watcher ends what the test started once the
# test is gone.
e2e_watch() {
  local parent=$1 self=$BASHPID kids=""
  while kill -0 "$parent" 2>/dev/null; do
    kids=$(pgrep -P "$parent" | grep -vx "$self" | tr '\n' ' ')
    sleep 1
  done
  # shellcheck disable=SC2086
  [ -z "$kids" ] || kill -KILL $kids 2>/dev/null
  rm -rf "$work"
}
e2e_watch $$ </dev/null >/dev/null 2>&1 &

e2e_cleanup() {
  # The game goes before its X server: an Xlib client whose server vanishes under it can
  # spin instead of exiting.
  if [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null; then
    for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$game_pid" 2>/dev/null || true
  fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}

fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/out.log" ] && { echo "--- game output:" >&2; tail -n 40 "$work/out.log" >&2; }
  [ -f "$work/err.log" ] && { echo "--- game errors:" >&2; cat "$work/err.log" >&2; }
  exit 1
}

# wait_for SECONDS COMMAND...: polls COMMAND until it succeeds or the time is up.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# start_xvfb [WxH]: a display of our own (1600 x 1200 unless told); Xvfb picks a free
# number and tells it. It never resets: by default a server resets when its last client
# leaves (the xdpyinfo below, a game just ended), and a game connecting meanwhile could
# keep a window the reset then took away, waiting in its menu on nothing.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${1:-1600x1200}x24" -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  wait_for 10 grep -q '[0-9]' "$work/display" || fail "Xvfb did not start"
  export DISPLAY=":$(tr -dc '0-9' <"$work/display")"
  wait_for 10 xdpyinfo >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer"
}

# The Kalven window's id, or nothing; never a failure (xdotool may fail on a window that
# goes while it looks, and head may end it early), which set -e would take as the end.
window() { xdotool search --name '^Kalven$' 2>/dev/null | head -n 1 || true; }
has_window() { [ -n "$(window)" ]; }
# window_size_is WxH: the window has that size (wait_for it: the window may still be settling).
window_size_is() {
  local w
  w=$(window)
  [ -n "$w" ] && [ "$(xdotool getwindowgeometry "$w" 2>/dev/null | sed -n 's/.*Geometry: //p')" = "$1" ]
}
keys() { xdotool search --name '^Kalven$' windowfocus --sync key --delay 30 "$@"; }
key_down() { xdotool search --name '^Kalven$' windowfocus --sync keydown "$@"; }
key_up() { xdotool search --name '^Kalven$' windowfocus --sync keyup "$@"; }
logged() { grep -qx "$1" "$work/out.log"; }
# pixel FILE X Y: the pixel's colour as #RRGGBB.
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | tail -n 1 | grep -o '#[0-9A-F]\{6\}'; }
# window_pixel_is X Y COLOUR: a fresh picture of the window has COLOUR at (X, Y).
window_pixel_is() {
  # No window id yet (looked for while the window was settling): look again. An empty id
  # would send import into picking a window with the mouse, for ever.
  [ -n "${wid:-}" ] || wid=$(window)
  [ -n "$wid" ] && import -window "$wid" "$work/win.png" 2>/dev/null && [ "$(pixel "$work/win.png" "$1" "$2")" = "$3" ]
}
# wait_exit SECONDS: waits for the game to end and puts its exit status in `status`.
wait_exit() {
  wait_for "$1" sh -c "! kill -0 $game_pid 2>/dev/null" || fail "the game did not end"
  status=0
  wait "$game_pid" || status=$?
  game_pid=""
  release_keys
}
# wm_close: the window's close button, as a window manager tells the game of it (the
# game's window event, not the SIGTERM of a session's end).
wm_close() { python3 "$source_dir/tests/e2e/lib/wm_close.py" "$wid"; }
# release_keys: a key whose release found the game's window gone is still down in the
# server (which never resets), and would repeat into the next game: let go of it.
release_keys() { xdotool keyup Escape Return 2>/dev/null || true; }

# quit_with_escape SECONDS: Esc until the game ends, its exit status in `status`. Esc
# goes again every two seconds while the game runs: on a loaded machine a key sent while
# focus moves can be lost, or land on a screen still ahead of the menu. (The window may be
# gone before a key's release: xdotool's complaint about that is no failure.)
quit_with_escape() {
  local deadline=$((SECONDS + $1))
  while kill -0 "$game_pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
    keys Escape 2>/dev/null || true
    wait_for 2 sh -c "! kill -0 $game_pid 2>/dev/null" || true
  done
  wait_exit 1
}

# A private copy of the small test course directory as the current directory.
enter_test_courses() {
  mkdir "$work/game"
  cp "$source_dir"/tests/data/game/* "$work/game/"
  cd "$work/game"
}

# Text cell (column, row) of the 80 x 25 screen in the 1280 x 960 window: its middle.
cell_x() { echo $(( ($1 * 9 + 4) * 1280 / 720 )); }
cell_y() { echo $(( ($1 * 16 + 8) * 960 / 400 )); }
# name_prompt_shown: the hall of fame waits for a name (its input field, cell 24, 22).
name_prompt_shown() { window_pixel_is "$(cell_x 24)" "$(cell_y 22)" "$GREY"; }

# launch [OPTION...]: starts the game, its output in out.log and err.log, and waits for its
# window, whose id goes in `wid`.
launch() {
  release_keys
  "$game" "$@" >"$work/out.log" 2>"$work/err.log" &
  game_pid=$!
  wait_for 60 has_window || fail "no window named Kalven appeared${*:+ ($*)}"
  wid=$(window)
  # Found as soon as it is made, the window takes the focus (and so keys) only once shown.
  wait_for 20 window_shown || fail "the window was not shown${*:+ ($*)}"
}
window_shown() { xwininfo -id "$wid" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# start_flight: Enter in the menu, and the flight screen (its sky) appears.
start_flight() {
  keys Return
  wait_for 20 window_pixel_is 40 20 "$SKY" || fail "the flight screen did not appear"
}
# thrust SECONDS: Keyboard 1's "faster" key held that long.
thrust() {
  key_down slash
  sleep "$1"
  key_up slash
}
# fly_through_both_gates: a flight of the test course's first course, a second of thrust
# and two and a half of gliding: through both gates to the finish.
fly_through_both_gates() {
  start_flight
  thrust 1
  sleep 2.5
}

SKY="#1C416D"   # palette entry 255 = 30, 65, 110 as the display keeps it
GREY="#AAAAAA"  # text attribute 7's foreground, the background of reverse video

# ink_map FILE: the 80 x 25 text cells of a picture of the text screen (any size, no
# border), one line per row, '#' for a cell with more than one colour (ink on its
# background), '.' for a plain one. A pixel belongs to the cell its centre lies in.
ink_map() {
  convert "$1" -depth 8 txt:- | awk '
    NR == 1 { split($5, d, ","); w = d[1]; h = d[2]; next }
    {
      split($1, p, /[,:]/)
      c = int((p[1] + 0.5) * 80 / w); r = int((p[2] + 0.5) * 25 / h); k = r * 80 + c
      if (!(k in first)) first[k] = $3; else if (first[k] != $3) ink[k] = 1
    }
    END {
      for (r = 0; r < 25; ++r) {
        line = ""
        for (c = 0; c < 80; ++c) line = line (((r * 80 + c) in ink) ? "#" : ".")
        print line
      }
    }'
}
# ink_of TEXT: the ink map row TEXT gives from column 0, blanks as '.', others as '#'.
ink_of() { printf '%s' "$1" | sed 's/[^ ]/#/g; s/ /./g'; }
# text_at ROW COLUMN TEXT: a fresh picture of the window ($work/text.png) shows ink where
# TEXT has letters on text row ROW from column COLUMN (both from 1), blanks where it has
# blanks (wait_for it instead of sleeping until the text should be there).
text_at() {
  [ -n "${wid:-}" ] || wid=$(window)
  [ -n "$wid" ] && import -window "$wid" "$work/text.png" 2>/dev/null &&
    ink_map "$work/text.png" | sed -n "${1}p" | cut -c"$2-$(($2 + ${#3} - 1))" | grep -qx "$(ink_of "$3")"
}
