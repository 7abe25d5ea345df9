# Añade cada subcarpeta de DIR que tenga su propio CMakeLists.txt.
function(ormedal_subcarpetas DIR)
  file(GLOB hijos LIST_DIRECTORIES true RELATIVE ${DIR} ${DIR}/*)
  list(SORT hijos)
  foreach(hijo IN LISTS hijos)
    if(IS_DIRECTORY ${DIR}/${hijo} AND EXISTS ${DIR}/${hijo}/CMakeLists.txt)
      add_subdirectory(${DIR}/${hijo})
    endif()
  endforeach()
endfunction()

# ormedal_entorno_prueba(PRUEBA [VARIABLE=valor...]): el entorno de cada
# prueba registrada en CTest, más las variables dadas. Sin sesión de
# escritorio, Qt haría su carpeta de ejecución en la temporal (runtime-usuario)
# y allí se quedaría: la tiene en la carpeta de compilación.
function(ormedal_entorno_prueba PRUEBA)
  set_property(TEST ${PRUEBA} APPEND PROPERTY ENVIRONMENT
    "QT_QPA_FONTDIR=/usr/share/fonts" "LC_ALL=C.UTF-8" "XDG_RUNTIME_DIR=${ORMEDAL_EJECUCION_PRUEBAS}" ${ARGN})
endfunction()

# ormedal_prueba(NOMBRE FUENTES... [LIBS lib...])
# Un ejecutable de QtTest, registrado en CTest con la plataforma offscreen.
function(ormedal_prueba NOMBRE)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${NOMBRE} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${NOMBRE} PRIVATE ormedal_soporte_pruebas Qt6::Test ${ARG_LIBS})
  add_test(NAME ${NOMBRE} COMMAND ${NOMBRE})
  ormedal_entorno_prueba(${NOMBRE} "QT_QPA_PLATFORM=offscreen")
  set_tests_properties(${NOMBRE} PROPERTIES TIMEOUT 600)
endfunction()

# ormedal_medicion(NOMBRE FUENTES... [LIBS lib...]): un ejecutable de Google Benchmark.
function(ormedal_medicion NOMBRE)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${NOMBRE} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${NOMBRE} PRIVATE benchmark::benchmark benchmark::benchmark_main ${ARG_LIBS})
endfunction()
