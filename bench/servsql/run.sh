#!/usr/bin/env bash
# ServSQL.Query of a 10,000-row, 10-column catalogue table through the real
# kalmoro binary (HTTP on loopback), next to the same query run by the
# engine's own command-line tool, on SQLite and on PostgreSQL.
# Usage: bench/servsql/run.sh [BUILD_DIR] [REPEAT]
# PostgreSQL: the cluster named by KALMORO_TEST_PG, else a throwaway one.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
repeat="${2:-10}"
bench="$build/bench/servsql/bench_servsql"
admin="$build/tools/kalmoro-admin"
home=$(mktemp -d)
chmod 755 "$home"
pids=()
pg_dir=""
schema="bench_servsql_$$"
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  if [[ -n "${KALMORO_TEST_PG:-}" ]]; then
    psql "$KALMORO_TEST_PG" -X -q -c "drop schema if exists $schema cascade" >/dev/null 2>&1 || true
  fi
  [[ -n "$pg_dir" ]] && bash tools/pg-cluster.sh stop "$pg_dir" >/dev/null 2>&1 || true
  rm -rf "$home"
}
trap cleanup EXIT

SQL='select codigo, titulo, autor, editora, ano, preco, cadastro, isbn, paginas, notas from bench_obras order by codigo'
TABELA='create table bench_obras (codigo integer primary key, titulo varchar(100), autor varchar(60),
  editora varchar(60), ano integer, preco numeric(10,2), cadastro timestamp, isbn varchar(20),
  paginas integer, notas varchar(200));'

# Starts kalmoro on a fresh home whose main connection is KIND=VALUE; echoes
# its HTTP and TCP ports.
inicia_servidor() {
  local nome="$1" tipo="$2" valor="$3"
  local dir="$home/$nome" tcp http
  mkdir -p "$dir"
  tcp=$("$bench" --free-port)
  http=$("$bench" --free-port)
  printf '[REGISTRO]\r\nCHAVE=Bench\r\n' >"$dir/Bib.ini"
  cat >"$dir/kalmoro.reg" <<REG
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norda\\Bench\\TC]
"$tipo"="$valor"
"Porta"="$tcp"
"HTTP"="$http"
"Endereco"="127.0.0.1"
REG
  chmod 600 "$dir/kalmoro.reg"
  KALMORO_HOME="$dir/" "$build/src/kalmoro" >"$dir/saida.txt" 2>&1 &
  pids+=($!)
  for _ in $(seq 200); do
    (exec 3<>"/dev/tcp/127.0.0.1/$http") 2>/dev/null && break
    sleep 0.1
  done
  echo "$http $tcp"
}

# Runs a command REPEAT times after one warm-up; prints ms per call, rows/s, MB/s.
cronometra() {
  local rotulo="$1"; shift
  local bytes inicio fim ms
  bytes=$("$@" | wc -c)
  inicio=$(date +%s%N)
  for _ in $(seq "$repeat"); do "$@" >/dev/null; done
  fim=$(date +%s%N)
  ms=$(( (fim - inicio) / repeat / 1000000 ))
  awk -v r="$rotulo" -v ms="$ms" -v b="$bytes" \
    'BEGIN { s = (ms > 0 ? ms : 1) / 1000; printf "%s: 10000 rows, %d output bytes, %d ms per run, %.0f rows/s, %.1f MB/s\n", r, b, ms, 10000 / s, b / s / 1e6 }'
}

echo "== SQLite"
db="$home/biblioteca.db"
"$admin" initdb "$db" 2>/dev/null
sqlite3 "$db" "$TABELA
with recursive n(i) as (select 1 union all select i + 1 from n where i < 10000)
insert into bench_obras select i, 'Título da obra número ' || i, 'Autor ' || (i % 997), 'Editora ' || (i % 101),
  1900 + i % 120, (i % 1000) / 10.0 + 0.5, datetime('2024-01-01', '+' || (i % 365) || ' days'),
  '978' || substr('0000000000' || i, -10), 50 + i % 900, 'Notas sobre a obra ' || i || ', com acentuação' from n;"
read -r http tcp < <(inicia_servidor sqlite SQLITE "$db")
"$bench" --http "127.0.0.1:$http/bin" --sql "$SQL" --repeat "$repeat" --rows 10000
"$bench" --tcp "127.0.0.1:$tcp" --sql "$SQL" --repeat "$repeat" --rows 10000
cronometra "sqlite3 CLI" sqlite3 "$db" "$SQL"

echo "== PostgreSQL"
if [[ -z "${KALMORO_TEST_PG:-}" ]]; then
  eval "$(bash tools/pg-cluster.sh start)"
  pg_dir="$KALMORO_TEST_PG_DIR"
fi
psql "$KALMORO_TEST_PG" -X -q -c "create schema $schema" >/dev/null
pg="$KALMORO_TEST_PG options=-csearch_path=$schema"
"$admin" initdb "$pg" 2>/dev/null
psql "$pg" -X -q -c "$TABELA" -c "insert into bench_obras select i, 'Título da obra número ' || i,
  'Autor ' || (i % 997), 'Editora ' || (i % 101), 1900 + i % 120, (i % 1000) / 10.0 + 0.5,
  timestamp '2024-01-01' + (i % 365) * interval '1 day', '978' || lpad(i::text, 10, '0'), 50 + i % 900,
  'Notas sobre a obra ' || i || ', com acentuação' from generate_series(1, 10000) i" >/dev/null
read -r http tcp < <(inicia_servidor pg PG "$pg")
"$bench" --http "127.0.0.1:$http/bin" --sql "$SQL" --repeat "$repeat" --rows 10000
"$bench" --tcp "127.0.0.1:$tcp" --sql "$SQL" --repeat "$repeat" --rows 10000
cronometra "psql CLI" psql "$pg" -X -A -t -c "$SQL"
