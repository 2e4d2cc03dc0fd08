#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo library (SQLite) in
# demo/ and runs the server in the foreground on ports 8090 (TCP) and 8099
# (HTTP). Ctrl-C stops it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/build.sh
home="$PWD/demo"
mkdir -p "$home"
if [[ ! -f "$home/biblioteca.db" ]]; then
  ./build/tools/kalmoro-admin demo "$home/biblioteca.db"
fi
if [[ ! -f "$home/kalmoro.reg" ]]; then
  cp tools/demo/Bib.ini tools/demo/kalmoro.reg "$home/"
  sed -i "s#@DEMO_DB@#$home/biblioteca.db#" "$home/kalmoro.reg"
  chmod 600 "$home/kalmoro.reg"
fi
exec env KALMORO_HOME="$home" ./build/src/kalmoro
