#!/usr/bin/env bash
# Builds the decoder fuzzers with clang (libFuzzer + AddressSanitizer) in
# build-fuzz/ and runs each for a bounded time, seeded from the protocol
# vectors. FUZZ_SECONDS sets the time per target (default 30, about a minute
# for all of them). Fails when a fuzzer finds a crash; the reproducer is left
# in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
segundos="${FUZZ_SECONDS:-30}"
dir=build-fuzz

if [[ ! -f $dir/build.ninja ]]; then
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKALMORO_FUZZ=ON -DKALMORO_TESTS=OFF -DKALMORO_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address" \
    -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address" >/dev/null
fi
cmake --build "$dir" -j"$(nproc)" --target mensagem_fuzz dataset_fuzz

# Seed corpus: every binary message vector as raw bytes (TCP frames without
# their length prefix).
sementes="$dir/sementes"
rm -rf "$sementes" && mkdir -p "$sementes"
for f in tests/vectors/binmsg_*.hex; do
  nome=$(basename "$f" .hex)
  printf '%b' "$(tr -d ' \n\r' <"$f" | sed 's/../\\x&/g')" >"$sementes/$nome"
  if [[ $nome == *tcp_frame* ]]; then
    tail -c +5 "$sementes/$nome" >"$sementes/$nome.msg" && rm "$sementes/$nome"
  fi
done

corpus="$dir/corpus-mensagem"
mkdir -p "$corpus"
echo "fuzz: mensagem_fuzz por ${segundos}s"
(cd "$dir" && ./fuzz/mensagem_fuzz -max_total_time="$segundos" -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 "corpus-mensagem" "sementes" 2>&1 | tail -n 60)

sementesDataset="$dir/sementes-dataset"
rm -rf "$sementesDataset" && mkdir -p "$sementesDataset"
for f in tests/vectors/dataset_*.hex; do
  printf '%b' "$(tr -d ' \n\r' <"$f" | sed 's/../\\x&/g')" >"$sementesDataset/$(basename "$f" .hex)"
done
mkdir -p "$dir/corpus-dataset"
echo "fuzz: dataset_fuzz por ${segundos}s"
(cd "$dir" && ./fuzz/dataset_fuzz -max_total_time="$segundos" -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 "corpus-dataset" "sementes-dataset" 2>&1 | tail -n 60)
