#!/bin/sh
# Una prueba en un escritorio X11 de verdad (Xvfb de 1366×768 con openbox),
# con lo que la plataforma offscreen no tiene: un gestor de ventanas, la
# selección que se pega con el botón central del ratón. La orden es la prueba
# y sus argumentos; empieza cuando el gestor ya está en marcha.
set -u
command -v openbox >/dev/null 2>&1 || { echo "sin openbox"; exit 77; }
command -v xvfb-run >/dev/null 2>&1 || { echo "sin xvfb-run"; exit 77; }
command -v xprop >/dev/null 2>&1 || { echo "sin xprop"; exit 77; }
if [ -z "${DENTRO_DE_XVFB:-}" ]; then
  DENTRO_DE_XVFB=1 exec xvfb-run -a -s "-screen 0 1366x768x24" "$0" "$@"
fi
openbox >/dev/null 2>&1 &
GESTOR=$!
# Las ventanas se activan cuando el gestor ya está en marcha; en un equipo
# cargado tarda, y el plazo es de reloj.
LIMITE=$(( $(date +%s) + 120 ))
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
  [ "$(date +%s)" -ge "$LIMITE" ] && break
  sleep 0.1
done
QT_QPA_PLATFORM=xcb "$@"
ESTADO=$?
kill "$GESTOR" 2>/dev/null
wait "$GESTOR" 2>/dev/null
exit $ESTADO
