#!/usr/bin/env bash
# A fatal error started from the desktop: the course's height-transformation file is
# missing. The window stays, showing the message on the text screen, a line naming the
# file and where it was looked for, and "Press any key" below them; standard output and
# the exit status are those of the error; a key ends it.
set -euo pipefail

# shellcheck source=lib/x11.bash
. "$(dirname "$0")/lib/x11.bash"

start_xvfb
enter_test_courses
rm FLAT.TRN
message="ERROR: Can not open height-transformation table"

launch
keys Return
wait_for 20 logged "$message" || fail "no fatal message on standard output"
where="FLAT.TRN was looked for in $PWD"
grep -q "^$where" "$work/out.log" || fail "no word of where FLAT.TRN was looked for: $(cat "$work/out.log")"
! grep -q "Press any key" "$work/out.log" || fail "the prompt went to standard output"

# The message and the prompt are the last two lines on the screen (F12: the text screen).
keys F12
wait_for 10 test -f kalven-0001.png || fail "F12 wrote no screenshot of the message"
ink_map kalven-0001.png | grep -v '^\.*$' | tail -n 3 >"$work/ink.txt"
expected="$(ink_of "$message")"
[ "$(sed -n 1p "$work/ink.txt")" = "$expected$(printf '.%.0s' $(seq $((80 - ${#message}))))" ] \
  || fail "the message is not on the screen: $(cat "$work/ink.txt")"
[ "$(sed -n 2p "$work/ink.txt" | cut -c1-26)" = "$(ink_of "FLAT.TRN was looked for in")" ] \
  || fail "no line of where the file was looked for: $(cat "$work/ink.txt")"
[ "$(sed -n 3p "$work/ink.txt" | sed 's/\.*$//')" = "$(ink_of "Press any key")" ] \
  || fail "no \"Press any key\" below the message: $(cat "$work/ink.txt")"
kill -0 "$game_pid" 2>/dev/null || fail "the game did not wait for a key"

keys space 2>/dev/null || true
wait_exit 10
[ "$status" -eq 10 ] || fail "exit status $status, not 10"
echo "game fatal: all checks passed"
