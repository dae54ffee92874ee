#!/usr/bin/env bash
# The browser build. "web.sh [CMAKE-ARGS...]" installs what is missing and builds the page
# into build-web/ (-DKALVEN_WEB_TESTS=ON: the unit tests for node too); "web.sh serve
# [PORT]" builds it and serves it on 127.0.0.1 (default port 8037).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
serve=""
if [ "${1:-}" = "serve" ]; then
  serve="${2:-8037}"
  set --
fi
"$root/scripts/deps.sh" web
# emscripten's tools run on node and need the acorn of Debian's node modules.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
emcmake cmake -S "$root" -B "$root/build-web" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CROSSCOMPILING_EMULATOR=node "$@" >/dev/null
cmake --build "$root/build-web" -j "$(nproc)"

if [ -n "$serve" ]; then
  echo "Kalven is at http://127.0.0.1:$serve/ (Ctrl+C stops the server)"
  exec python3 -m http.server "$serve" --bind 127.0.0.1 --directory "$root/build-web"
fi
