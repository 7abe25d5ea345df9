#!/usr/bin/env bash
# Compila el programa, las pruebas y las mediciones, y pasa todas las pruebas.
set -euo pipefail
RAIZ=$(cd "$(dirname "$0")" && pwd)
source "$RAIZ/scripts/comun.sh"

instala_paquetes "${PAQUETES_PROGRAMA[@]}" "${PAQUETES_PRUEBAS[@]}"
compila -DORMEDAL_TESTS=ON -DORMEDAL_BENCH=ON
"$RAIZ/scripts/cups-pruebas.sh" || echo "Sin cola PDF: la prueba de impresión real se saltará."

cd "$RAIZ/build"
ctest --output-on-failure --parallel "$(nproc)" "$@"
