#!/usr/bin/env bash
# Compila el programa, prepara su carpeta (build/ormedal/) y lo ejecuta.
set -euo pipefail
RAIZ=$(cd "$(dirname "$0")" && pwd)
source "$RAIZ/scripts/comun.sh"

instala_paquetes "${PAQUETES_PROGRAMA[@]}"
compila -DORMEDAL_TESTS=OFF -DORMEDAL_BENCH=OFF

cd "$RAIZ/build/ormedal"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # Sin escritorio: una pantalla virtual.
  instala_paquetes xvfb xauth
  exec xvfb-run -a ./ormedal "$@"
fi
exec ./ormedal "$@"
