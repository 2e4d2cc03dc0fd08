#!/usr/bin/env bash
# Web_Consulta.BuscaWeb end to end over the binary message on an indexed
# catalogue, on SQLite and/or PostgreSQL, 1 and 16 clients.
# Usage: bench/web/run.sh BUILD_DIR sqlite PATH [SECONDS] [ONE_WORD] [THREE_WORDS]
#        bench/web/run.sh BUILD_DIR pg CONNINFO [SECONDS] [ONE_WORD] [THREE_WORDS]
# The database must already hold the generated catalogue (100,000 works)
# with its dictionary filled (the generator under tools/gerador, then a
# re-index with kalmoro-admin). The run writes nothing to the catalogue
# except NUM_RESULTADOS = 20 and SALVA_LOGS = 0 in CfgBib_Web.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:?build dir}"
shift
cmake --build "$build" --target bench_web >/dev/null
exec "$build/bench/web/bench_web" "$@"
