#!/usr/bin/env bash
# The play command: installs what is missing, builds, prepares the game directory, plays.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" play
"$root/scripts/build.sh" -DKALVEN_SDL=ON -DKALVEN_TESTS=OFF -DKALVEN_BENCH=OFF

game_dir="${XDG_DATA_HOME:-$HOME/.local/share}/kalven"
mkdir -p "$game_dir"
# Shipped files are copied only where the player has none, so high scores and edited
# courses are never overwritten.
for f in "$root"/data/*; do
  [ -f "$f" ] || continue
  target="$game_dir/$(basename "$f")"
  [ -e "$target" ] || cp "$f" "$target"
done

cd "$game_dir"
exec "$root/build/kalven" "$@"
