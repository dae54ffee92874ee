#!/usr/bin/env bash
# Installing a course pack onto a full disk (a tiny tmpfs, mounted in a private mount
# namespace that ends with the test): the install fails saying why, and every file of the
# game directory is as it was; with room the same install goes through. Skipped where no
# file system can be mounted (not root, no namespaces).
set -euo pipefail

# shellcheck source=lib/x11.bash
. "$(dirname "$0")/lib/x11.bash"
tool="$build/kalven-tool"

# The test course with a course file larger than what the disk has left.
mkdir "$work/designer"
cp "$source_dir"/tests/data/course/* "$work/designer/"
cd "$work/designer"
{ printf '%% a comment that makes the file large\n'; head -c 20000 /dev/zero | tr '\0' '%'; printf '\n'; cat COURSE.OBJ; } >BIG.OBJ
mv BIG.OBJ COURSE.OBJ
"$tool" pack COURSE -o "$work/course.zip" >/dev/null

disk="$work/disk"
mkdir "$disk"
if ! unshare -m --propagation private true 2>/dev/null; then
  echo "skipped: no private mount namespace here"
  exit 77
fi
export tool disk work
status=0
unshare -m --propagation private bash -euo pipefail -c '
  mount -t tmpfs -o size=64k tmpfs "$disk"
  mkdir "$disk/game"
  printf "COURSE\nTest course\n999\n" >"$disk/game/levels"
  printf "10 1\n" >"$disk/game/COURSE.TRN"
  printf "EOF\n" >"$disk/game/COURSE.OBJ"
  # Fill the disk to a few kilobytes short of full.
  head -c 1000000 /dev/zero >"$disk/filler" 2>/dev/null || true
  truncate -s -8192 "$disk/filler"
  before=$(cd "$disk/game" && ls -la --time-style=+ . && md5sum ./*)
  code=0
  "$tool" install "$work/course.zip" --dir "$disk/game" --replace >"$work/out.log" 2>"$work/err.log" || code=$?
  after=$(cd "$disk/game" && ls -la --time-style=+ . && md5sum ./*)
  [ "$code" -eq 1 ] || { echo "FAIL: install on a full disk: exit status $code"; exit 1; }
  grep -q "cannot write .*: No space left on device; nothing was changed" "$work/err.log" ||
    { echo "FAIL: no reason given: $(cat "$work/err.log")"; exit 1; }
  [ "$before" = "$after" ] || { echo "FAIL: the game directory changed: $after"; exit 1; }
  rm "$disk/filler"
  "$tool" install "$work/course.zip" --dir "$disk/game" --replace >"$work/out.log" 2>"$work/err.log" ||
    { echo "FAIL: with room: $(cat "$work/err.log")"; exit 1; }
  grep -q "12345" "$disk/game/levels" || { echo "FAIL: the list was not updated"; exit 1; }
' || status=$?
[ "$status" -eq 0 ] || fail "the install on a full disk (see above)"
echo "install on a full disk: all checks passed"
