#!/usr/bin/env bash
# The play command's clean-up of game directories filled by earlier play commands: copies
# of any shipped version of a file go, so newer courses arrive; the player's own files
# (hall of fame tables, edited courses, settings) stay.
set -euo pipefail
source_dir=${KALVEN_SOURCE:?KALVEN_SOURCE must name the source directory}
git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1 || { echo "skipped: not a git checkout"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The oldest version of the course list this checkout has shipped, and the current one.
first=$(git -C "$source_dir" log --reverse --format=%H -- data/levels | sed -n 1p)  # sed reads all: no SIGPIPE under pipefail
game="$work/kalven"
mkdir "$game"
git -C "$source_dir" show "$first:data/levels" >"$game/levels"
cp "$source_dir/data/MEADOW.OBJ" "$game/MEADOW.OBJ"
{ cat "$source_dir/data/ALPS.OBJ"; echo "# moved a gate"; } >"$game/ALPS.OBJ"
printf '12.5\nAce\n' >"$game/MEADOW.HI"
echo "scale = 2" >"$game/kalven.cfg"
ln -s "$source_dir/data/COLORS" "$game/COLORS"

"$source_dir/scripts/drop_shipped_copies.sh" "$game" >"$work/out.log"
for gone in levels MEADOW.OBJ; do
  [ ! -e "$game/$gone" ] || fail "the unchanged copy $gone is still there"
  grep -q "Removed $gone " "$work/out.log" || fail "no word of removing $gone"
done
for kept in ALPS.OBJ MEADOW.HI kalven.cfg COLORS; do
  [ -e "$game/$kept" ] || fail "the player's $kept was removed"
done
[ -f "$source_dir/data/MEADOW.OBJ" ] || fail "the shipped file itself is gone"
"$source_dir/scripts/drop_shipped_copies.sh" "$work/absent" || fail "a missing game directory is an error"
