#!/usr/bin/env bash
# --record FILE where FILE is no regular file: a directory or a FIFO nobody reads is
# refused before the window opens; a full device (made here with mknod, as root) is
# written into, and the game says at its end that the recording was lost, with exit
# status 1. None is replaced.
set -euo pipefail

# shellcheck source=lib/x11.bash
. "$(dirname "$0")/lib/x11.bash"

start_xvfb
enter_test_courses

mkdir folder
mkfifo unread
for target in folder unread; do
  status=0
  timeout 20 "$game" --record "$target" >"$work/out.log" 2>"$work/err.log" || status=$?
  [ "$status" -eq 1 ] || fail "--record $target: exit status $status"
  grep -q "cannot write the recording .*$target: it is a" "$work/err.log" ||
    fail "--record $target: $(cat "$work/err.log")"
done
[ -d folder ] && [ -p unread ] || fail "a refused output was replaced"

if mknod full c 1 7 2>/dev/null; then
  launch --record full
  quit_with_escape 20
  [ "$status" -eq 1 ] || fail "--record full: exit status $status"
  grep -q "cannot write the recording .*full: No space left on device" "$work/err.log" ||
    fail "--record full: $(cat "$work/err.log")"
  [ -c full ] || fail "the device was replaced"
fi
echo "record outputs: all checks passed"
