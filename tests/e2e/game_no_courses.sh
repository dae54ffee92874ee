#!/usr/bin/env bash
# Started where no course list is (and not installed), the game says so in the empty
# course list, with how to name the courses, instead of showing an empty menu; Esc leaves.
set -euo pipefail

# shellcheck source=lib/x11.bash
. "$(dirname "$0")/lib/x11.bash"

start_xvfb
mkdir "$work/empty"
cd "$work/empty"
# the_word_shown: the list's first rows hold the message's text.
the_word_shown() {
  import -window "$wid" "$work/menu.png" 2>/dev/null || return 1
  ink_map "$work/menu.png" >"$work/menu.ink"
  [ "$(sed -n 15p "$work/menu.ink" | cut -c5-33)" = "$(ink_of 'No course list "levels" here:')" ] &&
    [ "$(sed -n 18p "$work/menu.ink" | cut -c5-34)" = "$(ink_of 'Start with --data-dir DIR (the')" ]
}
launch
wait_for 20 the_word_shown || fail "the empty menu says nothing: $(sed -n 15,20p "$work/menu.ink" 2>/dev/null)"
cp "$work/menu.png" "$build/e2e-shots/no_courses.png" 2>/dev/null || true
quit_with_escape 10
[ "$status" -eq 0 ] || fail "exit status $status"
echo "no courses: all checks passed"
