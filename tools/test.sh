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

# The test that restarts the PostgreSQL cluster runs alone afterwards: in
# the parallel run it would cut the connections of the other tests.
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 900 -E ARestartedDatabase
ctest --test-dir build --output-on-failure --timeout 900 -R ARestartedDatabase

if [[ -x tools/fuzz.sh ]]; then
  bash tools/fuzz.sh
fi
