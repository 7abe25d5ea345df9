#!/usr/bin/env bash
# Compila el programa, las pruebas y las mediciones, y pasa todas las pruebas.
set -euo pipefail
RAIZ=$(cd "$(dirname "$0")" && pwd)
source "$RAIZ/scripts/comun.sh"

instala_paquetes "${PAQUETES_PROGRAMA[@]}" "${PAQUETES_PRUEBAS[@]}"
compila -DORMEDAL_TESTS=ON -DORMEDAL_BENCH=ON
"$RAIZ/scripts/cups-pruebas.sh" || echo "Sin cola PDF: la prueba de impresión real se saltará."

cd "$RAIZ/build"
# CTEST_PARALLEL_LEVEL, si está, manda sobre el número de núcleos.
ctest --output-on-failure --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@"
