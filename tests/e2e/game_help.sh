#!/usr/bin/env bash
# F1 shows the help over the menu and over an editing flight; the next key takes it away
# and the screen is as it was.
set -euo pipefail

# shellcheck source=lib/x11.bash
. "$(dirname "$0")/lib/x11.bash"

start_xvfb
enter_test_courses
# not_the_menu: the window no longer shows the menu as first seen.
not_the_menu() { import -window "$wid" "$work/win.png" && ! compare -metric AE "$work/menu.png" "$work/win.png" null: 2>/dev/null; }
# help_in_shot FILE: the F12 picture shows the help's title and the game directory line.
help_in_shot() {
  ink_map "$1" >"$work/help.ink"
  [ "$(sed -n 3p "$work/help.ink" | cut -c 34-46)" = "$(ink_of "KALVEN - HELP")" ] || fail "no help title: $(sed -n 3p "$work/help.ink")"
  grep -q "#" <(sed -n 24p "$work/help.ink") || fail "no game directory line"
}
menu_shown() { window_pixel_is "$(cell_x 5)" "$(cell_y 14)" "$GREY"; }

launch
wait_for 20 menu_shown || fail "no menu"
cp "$work/win.png" "$work/menu.png"
keys F1
wait_for 10 not_the_menu || fail "F1 showed no help over the menu"
keys F12
wait_for 10 test -f kalven-0001.png || fail "F12 saved no screenshot of the help"
help_in_shot kalven-0001.png
keys space
wait_for 10 menu_shown || fail "the help did not go with the next key"
import -window "$wid" "$work/again.png"
compare -metric AE "$work/menu.png" "$work/again.png" null: 2>/dev/null || fail "the menu came back changed"

# An editing flight: F1 shows the help on the text screen, a key brings the flight back.
keys e
wait_for 20 window_pixel_is 40 20 "$SKY" || fail "the editing flight did not start"
keys F1
off_the_flight() { ! window_pixel_is 40 20 "$SKY"; }
wait_for 10 off_the_flight || fail "F1 showed no help over the editing flight"
keys F12
wait_for 10 test -f kalven-0002.png || fail "F12 saved no screenshot of the help in the flight"
help_in_shot kalven-0002.png
keys space
wait_for 10 window_pixel_is 40 20 "$SKY" || fail "the flight did not come back after the help"
keys Escape
wait_for 20 menu_shown || fail "no menu after the editing flight"
quit_with_escape 10
[ "$status" -eq 0 ] || fail "exit status $status"
echo "game help: all checks passed"
