#!/usr/bin/env bash
# Configures and builds Kalmoro into build/ (RelWithDebInfo). Arguments are
# passed to the build (for example a target name).
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ! -f build/build.ninja ]]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKALMORO_BUILD_NUMBER="${KALMORO_BUILD_NUMBER:-0}" >/dev/null
fi
cmake --build build -j"$(nproc)" "$@"
