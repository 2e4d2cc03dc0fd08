#!/usr/bin/env bash
# Starts the real kalmoro binary on free loopback ports with a throwaway home
# (empty SQLite library) and runs bench_protocol over HTTP and TCP, then
# in-process. Usage: bench/protocol/run.sh [BUILD_DIR] [CLIENTS] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
clientes="${2:-8}"
segundos="${3:-5}"
bench="$build/bench/protocol/bench_protocol"
home=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$home"' EXIT

tcp=$("$bench" --free-port)
http=$("$bench" --free-port)
sqlite3 "$home/biblioteca.db" "create table ib_servidor (codigo integer, descricao varchar(100), acesso integer, porta varchar(10), titular integer);"
printf '[REGISTRO]\r\nCHAVE=Bench\r\n' >"$home/Bib.ini"
cat >"$home/kalmoro.reg" <<REG
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norda\\Bench\\TC]
"SQLITE"="$home/biblioteca.db"
"Porta"="$tcp"
"HTTP"="$http"
"Endereco"="127.0.0.1"
REG
chmod 600 "$home/kalmoro.reg"

KALMORO_HOME="$home/" "$build/src/kalmoro" >"$home/saida.txt" 2>&1 &
pid=$!
for _ in $(seq 100); do
  (exec 3<>"/dev/tcp/127.0.0.1/$http") 2>/dev/null && break
  sleep 0.1
done

"$bench" --http "127.0.0.1:$http/bin" --clients "$clientes" --seconds "$segundos"
"$bench" --tcp "127.0.0.1:$tcp" --clients "$clientes" --seconds "$segundos"
"$bench" --inproc --clients "$clientes" --seconds "$segundos"
