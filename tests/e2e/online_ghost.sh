#!/usr/bin/env bash
# A friend races the online record's ghost: a player's flight through both gates of the
# test course with a second of thrust reaches the online table from the game; in another
# game directory with the same server set, the game fetches the record as it starts, and
# a flight with --ghost online and half a second of thrust sees the record's glider
# straight ahead, where the same flight without it sees only sky.
set -euo pipefail

# shellcheck source=lib/x11.bash
. "$(dirname "$0")/lib/x11.bash"
# shellcheck source=lib/ghost.bash
. "$(dirname "$0")/lib/ghost.bash"
server_bin="$build/kalven-server"
tool="$build/kalven-tool"
[ -x "$server_bin" ] || { echo "skipped: kalven-server is not built"; exit 77; }
"$server_bin" --port 0 --db "sqlite:$work/db" --data-dir "$source_dir/tests/data/game" \
  >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
trap 'kill $server_pid 2>/dev/null; e2e_cleanup' EXIT
wait_for 10 grep -q 'http://127.0.0.1:[0-9]*/' "$work/server.out" || fail "the server did not start"
url=$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$work/server.out")

start_xvfb
enter_test_courses
"$tool" online register Pilot --server "$url" --game-dir "$work/game" >/dev/null || fail "register"
echo "server = $url" >kalven.cfg

# fly SECONDS-OF-THRUST [OPTION...]: one flight on FLAT, pictures from a second on, the name "G".
fly() {
  local thrust=$1
  shift
  launch "$@"
  # A flight with the online ghost waits until the game has fetched it.
  [ "$*" != "--ghost online" ] || wait_for 20 test -f online-ghosts/FLAT.flight || fail "the online record was not fetched"
  start_flight
  thrust "$thrust"
  flight_pictures
  finish_as_g
}

fly 1
wait_for 20 sh -c "\"$tool\" online table FLAT --game-dir \"$work/game\" 2>/dev/null | grep -q ' Pilot '" \
  || fail "the record did not reach the online table"

# The friend: a game directory of their own, only the server set.
mkdir "$work/friend"
cp "$source_dir"/tests/data/game/* "$work/friend/"
echo "server = $url" >"$work/friend/kalven.cfg"
cd "$work/friend"
fly 0.5
without=$(ahead_pixels)
fly 0.5 --ghost online
with=$(ahead_pixels)
cmp -s online-ghosts/FLAT.flight "$work/game/replays/FLAT-01.flight" || fail "the fetched ghost is not the record"
[ "$without" -eq 0 ] || fail "$without pixels ahead without a ghost"
[ "$with" -gt 100 ] || fail "no ghost ahead ($with pixels)"
echo "online ghost: all checks passed"
