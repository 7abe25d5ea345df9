# Funciones comunes de run.sh y test.sh. Se carga con "source".

# Paquetes de Debian para compilar y ejecutar el programa.
PAQUETES_PROGRAMA=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-translations-l10n libpugixml-dev libzip-dev libbenchmark-dev
  fonts-dejavu-core
  libreoffice-writer libreoffice-gtk3 python3-uno cups-client libcups2-dev
)
# Además, para las pruebas.
PAQUETES_PRUEBAS=(
  libzxing-dev zxing-cpp-tools poppler-utils xvfb xauth libzint-dev
  cups printer-driver-cups-pdf openbox x11-utils
)
# Para buscar casos con libFuzzer (fuzz-recupera.sh); no los pide la batería de pruebas.
PAQUETES_FUZZ=(clang libclang-rt-14-dev)

# Instala con apt-get los paquetes que falten.
instala_paquetes() {
  local faltan=()
  local paquete
  for paquete in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$paquete" 2>/dev/null | grep -q 'install ok installed'; then
      faltan+=("$paquete")
    fi
  done
  [ ${#faltan[@]} -eq 0 ] && return 0
  echo "Instalando: ${faltan[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    # Una Debian recién instalada con contraseña de root no trae sudo.
    if ! command -v sudo >/dev/null; then
      echo "Faltan paquetes y no hay sudo; instálelos como root con:" >&2
      echo "  apt-get install --no-install-recommends ${faltan[*]}" >&2
      return 1
    fi
    sudo=(sudo)
  fi
  "${sudo[@]}" apt-get update -q
  # Con env tras sudo: sudo limpia el entorno y apt-get preguntaría en el terminal.
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${faltan[@]}"
}

# Configura y compila en build/. Sin CMAKE_BUILD_PARALLEL_LEVEL, con todos los
# núcleos; con ella se respeta (una máquina compartida limita así la compilación).
compila() {
  cmake -S "$RAIZ" -B "$RAIZ/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$RAIZ/build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
}
