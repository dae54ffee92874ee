#!/usr/bin/env bash
# The real window under a virtual X server: it opens on the text screen, gives keys to
# the menus' reading as scan codes, feeds a flight's key handler with set-1 bytes, keeps
# the window's own keys (F11, Alt+Enter, F12) to itself, saves screenshots, records the
# session, and ends with status 0 on Esc and when told to close.
set -euo pipefail

# shellcheck source=lib/x11.bash
. "$(dirname "$0")/lib/x11.bash"

# --- The command line, no display needed -------------------------------------------
"$game" --help | grep -q -- "--scale N" || fail "--help does not list --scale"
"$game" --version | grep -q "^kalven " || fail "--version does not print the version"
for bad in "--scale" "--scale 0" "--scale 3x" "--record" "--bogus" "extra"; do
  status=0
  # shellcheck disable=SC2086  # the words of $bad are the arguments
  "$game" $bad >/dev/null 2>"$work/bad.err" || status=$?
  [ "$status" -eq 2 ] || fail "'$bad' gave status $status, not 2"
  [ "$(wc -l <"$work/bad.err")" -eq 1 ] || fail "'$bad' did not print one line"
done

start_xvfb
cd "$work"
out="$work/out.log"

# The bytes the flight's handler received, in order, on one line.
flight_bytes() { sed -n 's/^key byte //p' "$out" | tr '\n' ' '; }

BLUE="#0000AA"       # attribute background 1
YELLOW="#FFFF55"     # attribute foreground 14, the frame

# --- The text screen ----------------------------------------------------------------------
"$game" --platform-check --record "$work/session.rec" >"$out" 2>"$work/err.log" &
game_pid=$!
wait_for 60 has_window || fail "no window named Kalven appeared"
wid=$(window)
geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "1280x960" ] || fail "window is $geometry, not 1280x960"
# Inside the frame, away from any text: the blue background, stretched to the window.
wait_for 20 window_pixel_is 640 720 "$BLUE" || fail "the text screen is not drawn"

keys a Right
wait_for 10 logged "scan code 77" || fail "cursor right did not arrive as 77"
logged "scan code 30" || fail "A did not arrive as 30"

# The window's keys never reach the game: the next code read is the key after them.
keys F11 alt+Return b
wait_for 10 logged "scan code 48" || fail "B did not arrive after F11 and Alt+Enter"
[ "$(grep -c '^scan code' "$out")" -eq 3 ] || fail "F11 or Alt+Enter reached the game"

# Typed text as name entry reads it: characters as typed, Enter 13, Backspace 8; keys
# that type nothing (cursor left) are skipped.
keys t
wait_for 10 logged "typing" || fail "T did not start the typed text"
keys shift+k a Left BackSpace space 7 Return
wait_for 10 logged "char 13" || fail "Enter did not end the typed text"
typed=$(sed -n 's/^char //p' "$out" | tr '\n' ' ')
[ "$typed" = "75 97 8 32 55 13 " ] || fail "typed characters were: $typed"

# No joystick on this machine: the reading says so instead of inventing one.
keys j
wait_for 10 logged "joystick none" || fail "J gave no joystick answer"

# Letterboxing: a wide window gets black bars left and right, the picture stays 4:3.
xdotool windowsize "$wid" 1000 500
wait_for 10 window_pixel_is 20 250 "#000000" || fail "no black bar left of a 1000x500 picture"
wait_for 10 window_pixel_is 500 375 "$BLUE" || fail "no picture in the middle of a 1000x500 window"

# F12: the 720 x 400 text screen at 4:3, 1280 x 960, each of its pixels repeated whole
# (x by 16/9, y by 12/5), in the current directory. Links planted under the
# names of older temporary files are never written through nor created.
echo precious >"$work/victim"
ln -s "$work/victim" kalven-0001.png.tmp
ln -s "$work/dangling" kalven-0002.png.tmp
keys F12
wait_for 10 test -f kalven-0001.png || fail "F12 wrote no kalven-0001.png"
[ ! -L kalven-0001.png ] || fail "kalven-0001.png is a link"
[ "$(cat "$work/victim")" = precious ] || fail "F12 wrote through a planted link"
[ "$(identify -format '%wx%h' kalven-0001.png)" = "1280x960" ] || fail "text screenshot is not 1280x960"
[ "$(pixel kalven-0001.png 647 710)" = "$BLUE" ] || fail "screenshot: no blue background"
# Code 205 (double horizontal line) in cell 11 of row 0: its upper line is scan line 6
# (rows 15 and 16 here), and as a line-drawing character its ninth column (x = 107 of the
# text screen, 191 here) is lit too.
[ "$(pixel kalven-0001.png 178 15)" = "$YELLOW" ] || fail "screenshot: frame line missing"
[ "$(pixel kalven-0001.png 178 16)" = "$YELLOW" ] || fail "screenshot: frame line not repeated whole"
[ "$(pixel kalven-0001.png 191 15)" = "$YELLOW" ] || fail "screenshot: ninth column not repeated"
[ "$(pixel kalven-0001.png 178 18)" = "$BLUE" ] || fail "screenshot: frame line too thick"

# --- The flight screen and its key handler -----------------------------------------------
keys g
wait_for 10 logged "flight screen" || fail "G did not start the flight screen"
wait_for 10 window_pixel_is 500 100 "$SKY" || fail "the flight page is not shown"
keys a Up
wait_for 10 sh -c "sed -n 's/^key byte //p' '$out' | tr '\n' ' ' | grep -q '0x1e 0x9e 0xe0 0x48 0xe0 0xc8'" \
  || fail "flight key bytes wrong: $(flight_bytes)"
keys F12
wait_for 10 test -f kalven-0002.png || fail "F12 in flight wrote no kalven-0002.png"
[ "$(identify -format '%wx%h' kalven-0002.png)" = "1280x960" ] || fail "flight screenshot is not 1280x960"
[ "$(pixel kalven-0002.png 640 48)" = "$SKY" ] || fail "flight screenshot: no sky at the top"
[ ! -e "$work/dangling" ] || fail "F12 created the target of a dangling link"
keys Escape
wait_for 10 logged "text screen" || fail "Esc did not end the flight"

# Keys of the flight stay out of the menus' reading: Esc is the next and last code read.
# (The window may be gone before xdotool has sent the key's release.)
keys Escape 2>/dev/null || true
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "exit status $status after Esc"
[ "$(sed -n '/^text screen$/,$p' "$out" | grep -c '^scan code')" -eq 1 ] || fail "flight keys reached the menu"
logged "scan code 1" || fail "the last Esc was not read as 1"

# The recording names the waits and the flight's bytes with their frames.
head -n 1 session.rec | grep -qx "kalven-recording 1" || fail "recording has no format line"
grep -qx "S 30" session.rec || fail "recording lacks the scan code of A"
grep -qE "^K [0-9]+ 0x1e$" session.rec || fail "recording lacks the flight's key byte of A"
grep -qE "^H [0-9]+ 0x[0-9a-f]{8}$" session.rec || fail "recording lacks frame hashes"

# --- Told to close during a flight: the flight gets Esc, the menu gets Esc, status 0 -----
: >"$out"
"$game" --platform-check --scale 2 >"$out" 2>"$work/err.log" &
game_pid=$!
wait_for 60 has_window || fail "no window on the second start"
wid=$(window)
wait_for 20 window_shown || fail "the window was not shown on the second start"
[ "$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')" = "640x480" ] || fail "--scale 2 is not 640x480"
keys g
wait_for 10 logged "flight screen" || fail "G did not start the flight screen (second run)"
kill -TERM "$game_pid"
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "exit status $status after a close during the flight"
logged "key byte 0x01" || fail "the close did not give the flight Esc"
logged "text screen" || fail "the flight did not end on the close"
echo "platform window: all checks passed"
