#!/bin/sh
# La ventana de entrada, de tamaño fijo, no ofrece maximizar con un gestor de
# ventanas de verdad; se lanza con con_escritorio.sh. ORMEDAL: el ejecutable
# en su carpeta de programa.
set -u
ORMEDAL=$1
# Plazos de reloj holgados: en un equipo cargado el programa tarda en estar,
# y cada vuelta con xprop cuesta lo suyo.
"$ORMEDAL" >/dev/null 2>&1 &
PROGRAMA=$!
VENTANA=""
LIMITE=$(( $(date +%s) + 120 ))
while [ "$(date +%s)" -lt "$LIMITE" ]; do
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
  # Las acciones que da el gestor al tomar la ventana, y un momento para
  # las que cambie después.
  until xprop -id "$VENTANA" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | grep -q _NET_WM_ACTION_CLOSE; do
    [ "$(date +%s)" -ge "$LIMITE" ] && break
    sleep 0.1
  done
  sleep 0.5
  ACCIONES=$(xprop -id "$VENTANA" _NET_WM_ALLOWED_ACTIONS)
  echo "$ACCIONES"
  case "$ACCIONES" in
    *MAXIMIZE*|*RESIZE*) echo "la ventana de entrada se puede maximizar o agrandar"; ESTADO=1 ;;
    *_NET_WM_ACTION_CLOSE*) ;;
    *) echo "el gestor no ha dado las acciones de la ventana"; ESTADO=1 ;;
  esac
fi
kill "$PROGRAMA" 2>/dev/null
exit $ESTADO
