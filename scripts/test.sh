#!/usr/bin/env bash
# The test command: installs what is missing, builds (the browser build in build-web/ too),
# runs every test through CTest and clang-tidy's checks on the game (scripts/tidy.sh); then
# the unit and game end-to-end tests again in build-asan/ (clang, AddressSanitizer and
# UBSan), and a short fuzz run of every file reader (FUZZ_SECONDS per reader, default 20;
# 0 skips it).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" test
"$root/scripts/build.sh" -DKALVEN_TESTS=ON -DKALVEN_BENCH=ON -DKALVEN_SDL=ON
# The browser build for the web tests, and the driver of their headless Chromium. The driver
# is pinned: 1.61.1 is the last release that runs on Debian 12's node 18 (and it runs on newer).
"$root/scripts/web.sh" -DKALVEN_WEB_TESTS=ON
driver=1.61.1
driver_json="$root/build-web/npm/node_modules/playwright-core/package.json"
if ! grep -q "\"version\": \"$driver\"" "$driver_json" 2>/dev/null; then
  npm install --prefix "$root/build-web/npm" --no-audit --no-fund --loglevel=error --save-exact "playwright-core@$driver"
fi
cd "$root/build"
ctest --output-on-failure -j "$(nproc)" "$@"
"$root/scripts/tidy.sh" "$root/build"

# The unit tests and the game's end-to-end tests again, built by clang with ASan and UBSan
# (float-to-integer overflow included). The game's leak check stays off: SDL unloads the
# display libraries it opened before the check runs, so their allocations, still held,
# cannot be told from the game's.
cmake -S "$root" -B "$root/build-asan" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKALVEN_SANITIZE=ON -DKALVEN_SDL=ON -DKALVEN_BENCH=OFF >/dev/null
cmake --build "$root/build-asan" -j "$(nproc)"
cd "$root/build-asan"
ctest --output-on-failure -j "$(nproc)" -E '^(web|e2e)\.'
ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -R '^e2e\.(game|platform)_'

if [ "${FUZZ_SECONDS:-20}" -gt 0 ]; then
  "$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-20}"
fi
