#!/usr/bin/env bash
# The browser build. "web.sh [CMAKE-ARGS...]" installs what is missing and builds the page
# into build-web/ (-DKALVEN_WEB_TESTS=ON: the unit tests for node too); the site to put on
# a web server is build-web/site/ (each file beside a gzip copy). "web.sh serve [PORT]"
# builds it and serves the site on 127.0.0.1 (default port 8037); "web.sh bench [CPU]"
# times the two-player frame in wasm (node, and headless Chromium when the web tests'
# driver is installed) beside the desktop's BM_Frame, all pinned to one core (default: the
# last one).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
serve=""
bench=""
if [ "${1:-}" = "serve" ]; then
  serve="${2:-8037}"
  set --
elif [ "${1:-}" = "bench" ]; then
  bench="${2:-$(( $(nproc) - 1 ))}"
  set --
fi
"$root/scripts/deps.sh" "$([ -n "$bench" ] && echo bench || echo web)"
# The page's icons are drawn by the desktop's kalven-tool: built in build/ first (configured
# as scripts/build.sh does, if it is not yet).
[ -f "$root/build/CMakeCache.txt" ] || cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release \
  -DKALVEN_TESTS=OFF -DKALVEN_BENCH=OFF -DKALVEN_SDL=OFF >/dev/null
cmake --build "$root/build" -j "$(nproc)" --target kalven-tool
# emscripten's tools run on node and need the acorn of Debian's node modules.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
emcmake cmake -S "$root" -B "$root/build-web" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CROSSCOMPILING_EMULATOR=node -DKALVEN_TOOL="$root/build/kalven-tool" "$@" >/dev/null
cmake --build "$root/build-web" -j "$(nproc)"

if [ -n "$bench" ]; then
  cmake --build "$root/build-web" -j "$(nproc)" --target kalven-frame-bench
  # The desktop's benchmark beside the tool in build/.
  cmake -S "$root" -B "$root/build" -DKALVEN_BENCH=ON >/dev/null
  cmake --build "$root/build" -j "$(nproc)" --target kalven-bench
  echo "Pinned to core $bench:"
  native="$(taskset -c "$bench" "$root/build/kalven-bench" --benchmark_filter='^BM_Frame$' \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null | awk '/BM_Frame_median/ {print $4}')"
  echo "native BM_Frame: $native us"
  taskset -c "$bench" node "$root/bench/web/frame.mjs" | while read -r line; do
    us="$(sed -n 's/.*: \([0-9.]*\) us$/\1/p' <<<"$line")"
    if [ -n "$us" ]; then
      echo "$line ($(awk -v w="$us" -v n="$native" 'BEGIN { printf "%.2f", w / n }')x native)"
    else
      echo "$line"
    fi
  done
  exit 0
fi

if [ -n "$serve" ]; then
  exec python3 "$root/scripts/serve_site.py" "$serve" "$root/build-web/site"
fi
