#!/usr/bin/env bash
# Compila el programa, prepara su carpeta (build/ormedal/) y lo ejecuta.
set -euo pipefail
RAIZ=$(cd "$(dirname "$0")" && pwd)
source "$RAIZ/scripts/comun.sh"

# Sin pantalla el programa se quedaría esperando en una que nadie ve: se dice
# en una línea y cómo usar una pantalla virtual, antes de instalar o compilar.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no hay pantalla (DISPLAY y WAYLAND_DISPLAY vacías); en una pantalla virtual: xvfb-run -a ./run.sh (paquete xvfb)" >&2
  exit 1
fi

instala_paquetes "${PAQUETES_PROGRAMA[@]}"
compila -DORMEDAL_TESTS=OFF -DORMEDAL_BENCH=OFF

cd "$RAIZ/build/ormedal"
exec ./ormedal "$@"
