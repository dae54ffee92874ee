# Shared by the server's shell tests: the built programs, a temp dir `work` removed at
# exit, and start_server, which starts kalven-server on a loopback port of its own.

build=${KALVEN_BUILD:?KALVEN_BUILD must name the build directory}
source_dir=${KALVEN_SOURCE:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)}
server_bin="$build/kalven-server"
tool="$build/kalven-tool"
work=$(mktemp -d)
server_pid=""
trap server_cleanup EXIT
set -E
trap 'echo "FAIL: line $LINENO of $(basename "${BASH_SOURCE[0]:-$0}"): $BASH_COMMAND" >&2' ERR

server_cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}

fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/server.err" ] && { echo "--- server errors:" >&2; tail -n 20 "$work/server.err" >&2; }
  exit 1
}

# start_server [OPTION...]: the server over $work/db and the test courses (or --data-dir
# given); sets url to http://127.0.0.1:PORT.
start_server() {
  "$server_bin" --port 0 --db "sqlite:$work/db" --data-dir "$source_dir/tests/data/game" "$@" \
    >"$work/server.out" 2>"$work/server.err" &
  server_pid=$!
  url=""
  for _ in $(seq 200); do
    url=$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$work/server.out" || true)
    [ -n "$url" ] && return 0
    kill -0 "$server_pid" 2>/dev/null || fail "the server did not start"
    sleep 0.05
  done
  fail "the server did not say where it listens"
}

stop_server() {
  kill "$server_pid" && wait "$server_pid" || true
  server_pid=""
}
