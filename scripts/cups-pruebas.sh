#!/usr/bin/env bash
# Servidor CUPS local con una cola PDF (cups-pdf) como destino predeterminado,
# para la prueba que imprime de verdad. Sirve en una máquina de integración
# sin sistema de arranque: cupsd se lanza aquí mismo. Si la máquina ya tiene
# otro destino predeterminado, se respeta y la prueba se salta.
set -euo pipefail
COLA=OrmedalPDF
PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "cups-pruebas: sin permisos de administrador; la prueba de impresión se saltará."
    exit 0
  fi
  sudo=(sudo)
fi
if ! command -v cupsd >/dev/null || ! command -v lpadmin >/dev/null || [ ! -f "$PPD" ]; then
  echo "cups-pruebas: faltan cups o printer-driver-cups-pdf; la prueba de impresión se saltará."
  exit 0
fi

# lpstat habla el idioma del sistema: se lee en inglés.
if ! LC_ALL=C lpstat -r 2>/dev/null | grep -q "is running"; then
  "${sudo[@]}" cupsd
  for _ in $(seq 50); do
    LC_ALL=C lpstat -r 2>/dev/null | grep -q "is running" && break
    sleep 0.2
  done
fi
if ! lpstat -v "$COLA" >/dev/null 2>&1; then
  "${sudo[@]}" lpadmin -p "$COLA" -v cups-pdf:/ -P "$PPD" -E
fi
if ! LC_ALL=C lpstat -d 2>/dev/null | grep -q "system default destination:"; then
  "${sudo[@]}" lpadmin -d "$COLA"
fi
LC_ALL=C lpstat -d
