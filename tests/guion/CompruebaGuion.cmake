# cmake -DHERRAMIENTA=... -DPROGRAMA=... -DGUION=... -DESPERADO=... -DTEMPORAL=... -P CompruebaGuion.cmake
#
# Corre HERRAMIENTA sobre una copia de la carpeta de programa PROGRAMA (en
# TEMPORAL, que se vacía antes) con el guion GUION y compara con ESPERADO:
# la salida estándar, una línea "# estado N" con el estado de salida y las
# líneas de la salida de errores que da la propia herramienta (las que empiezan
# por "línea " o "aviso: "), precedidas de "! ", y cada fichero que quedó en
# impresos/ ("# impresos/001.pdf PDF"). En la salida, la carpeta de la
# copia se lee como <PROGRAMA> y cada carpeta temporal de un documento como
# <TEMPORAL>. Si junto al guion hay un .cmake con su nombre, se incluye tras
# copiar la carpeta, con PROGRAMA_COPIA apuntando a la copia: prepara lo que
# la prueba necesita (quitar conf.xml, dejar una solicitud guardada...).
foreach(variable HERRAMIENTA PROGRAMA GUION ESPERADO TEMPORAL)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "Falta -D${variable}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${TEMPORAL})
file(MAKE_DIRECTORY ${TEMPORAL})
file(COPY ${PROGRAMA}/ DESTINATION ${TEMPORAL}/programa)
set(ENV{TMPDIR} ${TEMPORAL})
get_filename_component(carpeta_guion ${GUION} DIRECTORY)
get_filename_component(nombre_guion ${GUION} NAME_WE)
if(EXISTS ${carpeta_guion}/${nombre_guion}.cmake)
  set(PROGRAMA_COPIA ${TEMPORAL}/programa)
  include(${carpeta_guion}/${nombre_guion}.cmake)
endif()

execute_process(
  COMMAND ${HERRAMIENTA} ${TEMPORAL}/programa ${GUION}
  OUTPUT_VARIABLE salida
  ERROR_VARIABLE errores
  RESULT_VARIABLE estado
  TIMEOUT 500)

string(APPEND salida "# estado ${estado}\n")
# Lo impreso: cada fichero de impresos/ y si es un PDF.
file(GLOB impresos RELATIVE ${TEMPORAL}/programa ${TEMPORAL}/programa/impresos/*)
list(SORT impresos)
foreach(impreso IN LISTS impresos)
  file(READ ${TEMPORAL}/programa/${impreso} cabecera LIMIT 8)
  if(cabecera MATCHES "^%PDF-")
    string(APPEND salida "# ${impreso} PDF\n")
  else()
    string(APPEND salida "# ${impreso} (no es un PDF)\n")
  endif()
endforeach()
string(REPLACE "\n" ";" lineas_errores "${errores}")
foreach(linea IN LISTS lineas_errores)
  if(linea MATCHES "^(línea |aviso: )")
    string(APPEND salida "! ${linea}\n")
  endif()
endforeach()
string(REPLACE "${TEMPORAL}/programa" "<PROGRAMA>" salida "${salida}")
string(REPLACE "${TEMPORAL}/ormedal-" "<TEMPORAL>/ormedal-" salida "${salida}")
string(REGEX REPLACE "<TEMPORAL>/ormedal-[A-Za-z0-9]+" "<TEMPORAL>" salida "${salida}")

file(READ ${ESPERADO} esperado)
if(NOT salida STREQUAL esperado)
  file(WRITE ${TEMPORAL}/salida.txt "${salida}")
  execute_process(COMMAND diff -u ${ESPERADO} ${TEMPORAL}/salida.txt OUTPUT_VARIABLE diferencias)
  message(FATAL_ERROR "La salida no es la esperada (${TEMPORAL}/salida.txt):\n${diferencias}\nErrores:\n${errores}")
endif()
