#!/usr/bin/env bash
# The desktop game with an online hall of fame: a player registered with the tool and
# "server = URL" in kalven.cfg finishes the test course, and the time reaches the online
# table in the background while the game goes on. A flight finished while the server is
# away stays in the outbox and is sent when the game starts next.
set -euo pipefail

# shellcheck source=lib/x11.bash
. "$(dirname "$0")/lib/x11.bash"
server_bin="$build/kalven-server"
tool="$build/kalven-tool"
[ -x "$server_bin" ] || { echo "skipped: kalven-server is not built"; exit 77; }
server_pid=""
stop_server() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null; server_pid=""; }
trap 'stop_server; e2e_cleanup' EXIT
# start_server PORT: kalven-server over $work/db and the test courses; sets url.
start_server() {
  "$server_bin" --port "$1" --db "sqlite:$work/db" --data-dir "$source_dir/tests/data/game" \
    >"$work/server.out" 2>"$work/server.err" &
  server_pid=$!
  wait_for 10 grep -q 'http://127.0.0.1:[0-9]*/' "$work/server.out" || fail "the server did not start"
  url=$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$work/server.out")
}
table() { "$tool" online table FLAT --game-dir "$work/game" 2>/dev/null; }
listed_in_log() { [ "$(grep -c '^.* listed: rank 1 on FLAT' "$work/game/online.log" 2>/dev/null)" -ge "$1" ]; }

start_xvfb
enter_test_courses
start_server 0
port=${url##*:}
"$tool" online register Pilot --server "$url" --game-dir "$work/game" >/dev/null || fail "register"
echo "server = $url" >kalven.cfg

# --- A flight to the finish: its time in the online table before the game ends ------------
launch
fly_through_both_gates
keys Escape
wait_for 20 name_prompt_shown || fail "no name prompt in the hall of fame"
keys shift+p Return
wait_for 20 sh -c "\"$tool\" online table FLAT --game-dir \"$work/game\" 2>/dev/null | grep -q ' Pilot '" \
  || fail "the time did not reach the online table: $(table) $(cat online.log 2>/dev/null)"
local_time=$(sed -n 1p FLAT.HI | awk '{ printf "%.2f", $1 }')
[ "$(table | awk '{ print $3 }')" = "$local_time" ] || fail "online $(table), local $local_time"
listed_in_log 1 || fail "online.log: $(cat online.log)"
quit_with_escape 10
[ "$status" -eq 0 ] || fail "exit status $status"

# --- The server away: the flight waits in the outbox and goes at the next start -----------
stop_server
launch
fly_through_both_gates
keys Escape
wait_for 20 name_prompt_shown || fail "no name prompt the second time"
keys shift+p Return
wait_for 10 sh -c 'ls online-outbox/*.flight >/dev/null 2>&1' || fail "the flight was not kept in the outbox"
quit_with_escape 10
start_server "$port"
launch
wait_for 20 listed_in_log 2 || fail "the kept flight was not sent at the start: $(cat online.log)"
[ -z "$(ls online-outbox/ 2>/dev/null)" ] || fail "the outbox still holds $(ls online-outbox/)"
quit_with_escape 10
echo "online game: all checks passed"
