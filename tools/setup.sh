#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Kalmoro
# needs. Idempotent and silent when everything is present; runs apt-get update
# only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libboost-dev zlib1g-dev libpugixml-dev libsqlite3-dev sqlite3
  libpq-dev postgresql postgresql-client
  libcurl4-openssl-dev libyaz-dev yaz libfmt-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
