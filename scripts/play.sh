#!/usr/bin/env bash
# The play command: installs what is missing, builds, plays in the player's game directory
# (${XDG_DATA_HOME:-~/.local/share}/kalven) with the courses of data/ behind it. The game
# prints where that directory is; it holds only what the player made or changed (high
# scores, edited courses, kalven.cfg), so every other file comes fresh from data/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" play
"$root/scripts/build.sh" -DKALVEN_SDL=ON -DKALVEN_TESTS=OFF -DKALVEN_BENCH=OFF
# As the game names it: XDG_DATA_HOME only when it is an absolute path.
data_home=${XDG_DATA_HOME:-}
[ "${data_home#/}" != "$data_home" ] || data_home="$HOME/.local/share"
"$root/scripts/drop_shipped_copies.sh" "$data_home/kalven"
exec "$root/build/kalven" --data-dir "$root/data" "$@"
