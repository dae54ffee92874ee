#!/usr/bin/env bash
# Several servers on one PostgreSQL database behind nginx, with two verification workers,
# under a short bounded load (scripts/server_cluster.py): a worker killed in the middle of
# a job, a server killed, PostgreSQL restarted; every submission answered "queued" must end
# listed, each job judged once, and the servers answer 503 while the database is down and
# recover by themselves.
set -euo pipefail
build=${KALVEN_BUILD:?KALVEN_BUILD must name the build directory}
source_dir=${KALVEN_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
out=$(python3 "$source_dir/scripts/server_cluster.py" --build "$build" --servers 3 --workers 2 --clients 8 \
  --seconds 6 --pause 0.04 --lease 3 --faults 2>&1) || { echo "$out"; echo "FAIL: the cluster run failed" >&2; exit 1; }
echo "$out"
grep -q "all checks passed" <<<"$out"
