#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for tests and measurements, made by Debian's initdb and
# pg_ctl as an unprivileged user (as root: the postgres user, else nobody) in a folder of
# /tmp, listening on a unix socket there and on a loopback port of its own.
#   pg_cluster.sh start [URI-FILE]   makes and starts one; prints its folder, then its URI
#                                    (postgresql://kalven@127.0.0.1:PORT/kalven), written
#                                    to URI-FILE too when given (its folder to URI-FILE.dir)
#   pg_cluster.sh stop|start-again|restart DIR   stops it (or starts it again) keeping it
#   pg_cluster.sh remove DIR|URI-FILE            stops it at once and removes its folder
# Local connections are trusted: the cluster is reachable from this machine only, for the
# time of a test.
set -euo pipefail
bin=${KALVEN_PG_BIN:-/usr/lib/postgresql/15/bin}
[ -x "$bin/initdb" ] || { echo "pg_cluster.sh: no $bin/initdb (scripts/deps.sh test installs postgresql-15)" >&2; exit 1; }

# as CMD...: runs CMD as the cluster's user (root may not run a PostgreSQL server).
as() {
  if [ "$(id -u)" -eq 0 ]; then
    local user=postgres
    id -u postgres >/dev/null 2>&1 || user=nobody
    runuser -u "$user" -- "$@"
  else
    "$@"
  fi
}

# A free port below the range the system gives connections their own ports from: the
# cluster's port stays its own while it is stopped for a restart.
free_port() {
  python3 - <<'EOF'
import random, socket
low = int(open("/proc/sys/net/ipv4/ip_local_port_range").read().split()[0])
for _ in range(200):
    port = random.randrange(10000, max(10001, low))
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", port))
        print(port)
        break
    except OSError:
        pass
    finally:
        s.close()
EOF
}

run_server() {  # DIR: starts the cluster in DIR on the port it was made with
  local dir=$1
  as "$bin/pg_ctl" -D "$dir/data" -l "$dir/log" -w -t 30 -o "-p $(cat "$dir/port")" start >/dev/null
}

case "${1:-}" in
start)
  # One left by a run that was stopped before its end goes first.
  [ -n "${2:-}" ] && [ -f "$2.dir" ] && "$0" remove "$2"
  dir=$(mktemp -d /tmp/kalven-pg.XXXXXX)
  chmod 755 "$dir"
  [ "$(id -u)" -eq 0 ] && chown "$(id -u postgres 2>/dev/null || id -u nobody)" "$dir"
  as "$bin/initdb" -D "$dir/data" -U kalven -A trust -E UTF8 --locale=C --no-sync >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log" >&2; exit 1; }
  free_port >"$dir/port.tmp" && as cp "$dir/port.tmp" "$dir/port"
  # Fast for tests (nothing here outlives the machine's power); enough connections for
  # several servers' pools and their workers.
  as tee -a "$dir/data/postgresql.conf" >/dev/null <<EOF
listen_addresses = '127.0.0.1'
unix_socket_directories = '$dir'
fsync = off
full_page_writes = off
max_connections = 200
shared_buffers = 64MB
EOF
  run_server "$dir" || { cat "$dir/log" >&2; exit 1; }
  port=$(cat "$dir/port")
  as "$bin/createdb" -h "$dir" -p "$port" -U kalven kalven
  uri="postgresql://kalven@127.0.0.1:$port/kalven"
  if [ -n "${2:-}" ]; then
    echo "$uri" >"$2"
    echo "$dir" >"$2.dir"
  fi
  echo "$dir"
  echo "$uri"
  ;;
stop)
  as "$bin/pg_ctl" -D "$2/data" -w -m fast stop >/dev/null
  ;;
start-again)
  run_server "$2" || { tail -n 20 "$2/log" >&2; exit 1; }
  ;;
restart)
  as "$bin/pg_ctl" -D "$2/data" -w -m fast stop >/dev/null
  run_server "$2"
  ;;
remove)
  dir=$2
  [ -f "$dir.dir" ] && { d=$(cat "$dir.dir"); rm -f "$dir" "$dir.dir"; dir=$d; }
  case "$dir" in /tmp/kalven-pg.*) ;; *) echo "pg_cluster.sh: $dir is not a throw-away cluster" >&2; exit 1 ;; esac
  [ -d "$dir/data" ] && as "$bin/pg_ctl" -D "$dir/data" -w -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$dir"
  ;;
*)
  echo "usage: pg_cluster.sh start [URI-FILE] | stop DIR | start-again DIR | restart DIR | remove DIR|URI-FILE" >&2
  exit 2
  ;;
esac
