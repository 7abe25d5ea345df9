#!/usr/bin/env bash
# Busca con libFuzzer casos que rompan la recuperación del par guardado.
# Uso: scripts/fuzz-recupera.sh [segundos]   (600 si no se dice)
# Compila aparte, con clang, en build-fuzz/; un caso que rompe algo queda en
# build-fuzz/fuzz-recupera/crash-*. Copiado a tests/fuzz/casos/, la prueba
# tst_fuzz_recupera lo repite siempre.
set -euo pipefail
RAIZ=$(cd "$(dirname "$0")/.." && pwd)
source "$RAIZ/scripts/comun.sh"

instala_paquetes "${PAQUETES_PROGRAMA[@]}" "${PAQUETES_FUZZ[@]}"
cmake -S "$RAIZ" -B "$RAIZ/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DORMEDAL_TESTS=ON -DORMEDAL_BENCH=OFF
cmake --build "$RAIZ/build-fuzz" --target fuzz_recupera --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

mkdir -p "$RAIZ/build-fuzz/fuzz-recupera/corpus"
cd "$RAIZ/build-fuzz/fuzz-recupera"
exec "$RAIZ/build-fuzz/tests/fuzz/fuzz_recupera" -max_total_time="${1:-600}" -max_len=64 corpus "$RAIZ/tests/fuzz/casos"
