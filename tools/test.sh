#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit and
# integration tests on SQLite and on a throwaway PostgreSQL cluster, then the
# decoder fuzzers for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/build.sh

eval "$(bash tools/pg-cluster.sh start)"
trap 'bash tools/pg-cluster.sh stop "$KALMORO_TEST_PG_DIR"' EXIT

ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 900

if [[ -x tools/fuzz.sh ]]; then
  bash tools/fuzz.sh
fi
