#!/usr/bin/env bash
# A short run of the load script (scripts/server_load.py): eight players submitting real
# flights and reading the table for three seconds, the server killed and started again
# half-way; nothing answered "listed" may be lost and the database must stay whole.
set -euo pipefail
build=${KALVEN_BUILD:?KALVEN_BUILD must name the build directory}
source_dir=${KALVEN_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
out=$(python3 "$source_dir/scripts/server_load.py" --build "$build" --clients 8 --seconds 3 --kill \
  --read-seconds 1 --minutes 2) || { echo "$out"; echo "FAIL: the load run failed" >&2; exit 1; }
echo "$out"
grep -q "all checks passed" <<<"$out"
