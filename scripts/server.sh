#!/usr/bin/env bash
# The online hall of fame on this machine: installs what is missing, builds kalven-server
# (Release, into build-server/) and starts it on 127.0.0.1 with the shipped courses of
# data/ and an SQLite database in ${XDG_DATA_HOME:-~/.local/share}/kalven-server (made if
# missing). The browser build, when scripts/web.sh has made it, is served at / too.
# "server.sh [--port N] [kalven-server option...]" (default port 8080); Ctrl+C stops it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" server
cmake -S "$root" -B "$root/build-server" -DCMAKE_BUILD_TYPE=Release -DKALVEN_SDL=OFF -DKALVEN_TESTS=OFF \
  -DKALVEN_BENCH=OFF >/dev/null
cmake --build "$root/build-server" -j "$(nproc)" --target kalven-server >/dev/null
data_home=${XDG_DATA_HOME:-}
[ "${data_home#/}" != "$data_home" ] || data_home="$HOME/.local/share"
port=8080
if [ "${1:-}" = "--port" ] && [ -n "${2:-}" ]; then
  port=$2
  shift 2
fi
web=()
[ -f "$root/build-web/site/index.html" ] && web=(--web "$root/build-web/site")
exec "$root/build-server/kalven-server" --port "$port" --db "sqlite:$data_home/kalven-server" \
  --data-dir "$root/data" "${web[@]}" "$@"
