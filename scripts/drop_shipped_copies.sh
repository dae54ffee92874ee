#!/usr/bin/env bash
# Called by the play command: earlier play commands copied every shipped file into the
# game directory GAME_DIR, where an unchanged copy would hide each newer release of that
# file. A file there whose bytes are those of any version of the same file in data/'s
# history was never changed by the player, so it goes; everything else stays. Outside a
# git checkout nothing is done.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
game_dir="$1"
[ -d "$game_dir" ] || exit 0
git -C "$root" rev-parse --git-dir >/dev/null 2>&1 || exit 0
# "BLOB NAME" for every version data/ has held.
shipped=$(git -C "$root" log --format= --raw --no-abbrev -- data/ \
  | awk '$4 !~ /^0+$/ { sub("^data/", "", $6); print $4 " " $6 }')
shopt -s nullglob
for f in "$game_dir"/*; do
  [ -f "$f" ] && [ ! -L "$f" ] || continue
  name=$(basename "$f")
  if grep -Fqx "$(git -C "$root" hash-object --no-filters "$f") $name" <<<"$shipped"; then
    rm -f "$f"
    echo "Removed $name from the game directory: an unchanged copy of a shipped file"
  fi
done
