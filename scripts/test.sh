#!/usr/bin/env bash
# The test command: installs what is missing, builds (the browser build in build-web/ too),
# runs every test through CTest; then the unit tests again in build-asan/ under
# AddressSanitizer and UBSan, and a short fuzz run of every file reader (FUZZ_SECONDS per
# reader, default 20; 0 skips it).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" test
"$root/scripts/build.sh" -DKALVEN_TESTS=ON -DKALVEN_BENCH=ON -DKALVEN_SDL=ON
# The browser build for the web tests, and the driver of their headless Chromium.
"$root/scripts/web.sh" -DKALVEN_WEB_TESTS=ON
if [ ! -d "$root/build-web/npm/node_modules/playwright-core" ]; then
  npm install --prefix "$root/build-web/npm" --no-audit --no-fund --silent playwright-core@1.66
fi
cd "$root/build"
ctest --output-on-failure -j "$(nproc)" "$@"

# g++'s UBSan leaves float-to-integer overflow out of "undefined"; the projection converts.
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALVEN_SANITIZE=ON \
  -DKALVEN_SDL=OFF -DKALVEN_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=float-cast-overflow -fno-sanitize-recover=float-cast-overflow" >/dev/null
cmake --build "$root/build-asan" -j "$(nproc)"
cd "$root/build-asan"
ctest --output-on-failure -j "$(nproc)" -E '^e2e\.'

if [ "${FUZZ_SECONDS:-20}" -gt 0 ]; then
  "$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-20}"
fi
