#!/usr/bin/env bash
# Compila el programa y las pruebas con AddressSanitizer y
# UndefinedBehaviorSanitizer en build-san/ y pasa todas las pruebas. Cualquier
# informe (un acceso indebido a memoria, una fuga, un comportamiento
# indefinido) termina su proceso con error y hace fallar su prueba; también
# en los programas que lanzan las pruebas, que heredan el entorno y cuyo
# estado de salida miran. Solo se suprimen fugas de bibliotecas ajenas
# (scripts/fugas-ajenas.supp). Los argumentos van a ctest (-R tst_datacombo...).
set -euo pipefail
RAIZ=$(cd "$(dirname "$0")/.." && pwd)
source "$RAIZ/scripts/comun.sh"

instala_paquetes "${PAQUETES_PROGRAMA[@]}" "${PAQUETES_PRUEBAS[@]}"

# Desde ya: al compilar también se ejecuta código del proyecto (el cifrado de
# los catálogos).
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$RAIZ/scripts/fugas-ajenas.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

lanzador=()
command -v ccache >/dev/null && lanzador=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$RAIZ" -B "$RAIZ/build-san" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORMEDAL_SANITIZE=ON -DORMEDAL_TESTS=ON -DORMEDAL_BENCH=OFF "${lanzador[@]}"
cmake --build "$RAIZ/build-san" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
"$RAIZ/scripts/cups-pruebas.sh" || echo "Sin cola PDF: la prueba de impresión real se saltará."

cd "$RAIZ/build-san"
ctest --output-on-failure --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@"
