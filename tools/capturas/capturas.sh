#!/bin/sh
# capturas.sh BUILD SALIDA [GUION]: fotografía el formulario de la solicitud en
# una pantalla de 1366×768 con un panel de escritorio de 30 píxeles (el área
# libre, 1366×738, es la pantalla de la plataforma offscreen). Copia la
# instalación de ejemplo de BUILD/ormedal a una carpeta temporal, sigue GUION
# (por omisión, capturas.guion de esta carpeta) y deja los PNG en SALIDA.
set -eu
BUILD=$(cd "$1" && pwd)
SALIDA=$2
GUION=${3:-$(cd "$(dirname "$0")" && pwd)/capturas.guion}
mkdir -p "$SALIDA"
SALIDA=$(cd "$SALIDA" && pwd)
GUION=$(cd "$(dirname "$GUION")" && pwd)/$(basename "$GUION")

TRABAJO=$(mktemp -d)
trap 'rm -rf "$TRABAJO"' EXIT
cp -r "$BUILD/ormedal" "$TRABAJO/programa"
cat > "$TRABAJO/pantalla.json" <<'JSON'
{"screens": [{"name": "Pantalla", "x": 0, "y": 0, "width": 1366, "height": 738, "logicalDpi": 96}]}
JSON
cd "$SALIDA"
QT_QPA_PLATFORM="offscreen:configfile=$TRABAJO/pantalla.json" \
  "$BUILD/tools/capturas/capturas-solicitud" "$TRABAJO/programa" "$GUION"
