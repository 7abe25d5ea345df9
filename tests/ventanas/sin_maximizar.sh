#!/bin/sh
# La ventana de entrada, de tamaño fijo, no ofrece maximizar con un gestor de
# ventanas de verdad (openbox, en un Xvfb propio). ORMEDAL: el ejecutable en
# su carpeta de programa.
set -u
ORMEDAL=$1
command -v openbox >/dev/null 2>&1 || { echo "sin openbox"; exit 77; }
command -v xvfb-run >/dev/null 2>&1 || { echo "sin xvfb-run"; exit 77; }
if [ -z "${DENTRO_DE_XVFB:-}" ]; then
  DENTRO_DE_XVFB=1 exec xvfb-run -a -s "-screen 0 1366x768x24" "$0" "$@"
fi
openbox >/dev/null 2>&1 &
GESTOR=$!
sleep 1
"$ORMEDAL" >/dev/null 2>&1 &
PROGRAMA=$!
VENTANA=""
for _ in $(seq 1 50); do
  for w in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | sed -n 's/.*# //p' | tr -d ','); do
    if xprop -id "$w" WM_NAME | grep -q "Validación de usuario"; then VENTANA=$w; fi
  done
  [ -n "$VENTANA" ] && break
  sleep 0.2
done
ESTADO=0
if [ -z "$VENTANA" ]; then
  echo "no aparece la ventana de entrada"; ESTADO=1
else
  sleep 0.5
  ACCIONES=$(xprop -id "$VENTANA" _NET_WM_ALLOWED_ACTIONS)
  echo "$ACCIONES"
  case "$ACCIONES" in
    *MAXIMIZE*|*RESIZE*) echo "la ventana de entrada se puede maximizar o agrandar"; ESTADO=1 ;;
    *_NET_WM_ACTION_CLOSE*) ;;
    *) echo "el gestor no ha dado las acciones de la ventana"; ESTADO=1 ;;
  esac
fi
kill "$PROGRAMA" "$GESTOR" 2>/dev/null
exit $ESTADO
