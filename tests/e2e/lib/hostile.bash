# Shared by the hostile-file tests: a fresh copy of the test courses with one file
# replaced, and a start of the game that must end in the menu, the flight or a message.

# hostile_dir FILE KIND: the test courses in a new current directory, FILE replaced by
# KIND: zero (a link to the endless /dev/zero), fifo, directory, huge (a sparse file far
# above any reader's limit) or none (left as it is).
hostile_dir() {
  local dir
  dir=$(mktemp -d "$work/case-XXXXXX")
  cp "$source_dir"/tests/data/game/* "$dir/"
  cd "$dir"
  case "$2" in
    zero) rm -f "$1"; ln -s /dev/zero "$1" ;;
    fifo) rm -f "$1"; mkfifo "$1" ;;
    directory) rm -f "$1"; mkdir "$1" ;;
    huge) rm -f "$1"; truncate -s 200M "$1" ;;
    none) ;;
  esac
}

# Text cell (column, row) of the 80 x 25 screen in the 1280 x 960 window: its middle.
# The title screen's frame: the double line along its top, in light grey.
menu_shown() { window_pixel_is 178 15 "$GREY"; }
# The game ended by itself (a fatal message), with its status in `status`.
# (A window already gone would send import into picking one with the mouse.)
game_ended() { ! kill -0 "$game_pid" 2>/dev/null || ps -o stat= -p "$game_pid" | grep -q Z || ! has_window; }
fatal_shown() { grep -q '^ERROR: ' "$work/out.log"; }
flight_or_end() { game_ended || fatal_shown || window_pixel_is 40 20 "$SKY"; }

# start_and_close WHAT STAGE: starts the game in the current directory and waits for the
# title screen (STAGE menu); flight then starts the first course and waits for its picture
# (an end or a fatal message fails); message starts it and waits for the fatal message,
# which stays on the screen until a close (the flight's picture fails). Then SIGTERM, as
# closing the window, must end it within the deadline: with status 0, or after the message
# with that message's status, left in `status`.
start_and_close() {
  "$game" >"$work/out.log" 2>"$work/err.log" &
  game_pid=$!
  wait_for 60 has_window || fail "$1: no window"
  wid=$(window)
  wait_for 30 menu_shown || fail "$1: no title screen"
  if [ "$2" != menu ]; then
    keys Return 2>/dev/null || true  # the window may be gone before the key's release
    wait_for 30 flight_or_end || fail "$1: neither a flight nor an end"
    if game_ended || fatal_shown; then
      [ "$2" = message ] || fail "$1: the game ended instead of flying"
      kill -TERM "$game_pid" 2>/dev/null || true
      wait_exit 20
      [ "$status" -ne 0 ] && fatal_shown || fail "$1: ended with status $status, no message"
      cd "$work"
      return
    fi
    [ "$2" = flight ] || fail "$1: the flight started instead of a message"
  fi
  kill -TERM "$game_pid"
  wait_exit 20
  [ "$status" -eq 0 ] || fail "$1: status $status after closing"
  cd "$work"
}
