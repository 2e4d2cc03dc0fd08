#!/usr/bin/env bash
# A throwaway PostgreSQL 15 cluster for the tests: its own data directory in
# /tmp, a free port, run as the unprivileged user "postgres", removed by
# `pg-cluster.sh stop DIR`.
#   pg-cluster.sh start   -> prints shell assignments for KALMORO_TEST_PG*,
#   pg-cluster.sh stop DIR
set -euo pipefail
pg_bin=/usr/lib/postgresql/15/bin
owner=postgres

free_port() {
  local p
  for p in $(shuf -i 20000-60000 -n 50); do
    if ! (exec 3<>/dev/tcp/127.0.0.1/"$p") 2>/dev/null; then echo "$p"; return; fi
  done
  echo "pg-cluster: no free port" >&2; exit 1
}

case "${1:-}" in
  start)
    dir=$(mktemp -d /tmp/kalmoro-pg.XXXXXX)
    chown "$owner" "$dir"
    port=$(free_port)
    runuser -u "$owner" -- "$pg_bin/initdb" -D "$dir/data" -A trust -U kalmoro -E UTF8 \
      --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    runuser -u "$owner" -- "$pg_bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
      -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=300" \
      start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
    runuser -u "$owner" -- "$pg_bin/../bin/psql" -q -h "$dir" -p "$port" -U kalmoro -d postgres \
      -c "create database kalmoro_test" >/dev/null 2>&1 ||
      psql -q -h "$dir" -p "$port" -U kalmoro -d postgres -c "create database kalmoro_test" >/dev/null
    echo "export KALMORO_TEST_PG_DIR='$dir'"
    echo "export KALMORO_TEST_PG='host=$dir port=$port user=kalmoro dbname=kalmoro_test'"
    echo "export KALMORO_TEST_PG_RESTART='runuser -u $owner -- $pg_bin/pg_ctl -D $dir/data -l $dir/server.log -w -m fast restart'"
    ;;
  stop)
    dir=${2:?directory}
    [[ -d "$dir/data" ]] && runuser -u "$owner" -- "$pg_bin/pg_ctl" -D "$dir/data" -w -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$dir"
    ;;
  *) echo "usage: $0 start | stop DIR" >&2; exit 2 ;;
esac
