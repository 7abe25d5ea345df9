# Una solicitud guardada por el propio programa (recupera_previo.txt) cuyo XML
# se cambia por recupera.xml, con filas en las cuatro listas.
execute_process(COMMAND ${HERRAMIENTA} ${PROGRAMA_COPIA} ${carpeta_guion}/recupera_previo.txt
                RESULT_VARIABLE estado_previo OUTPUT_QUIET ERROR_QUIET)
if(NOT estado_previo EQUAL 0)
  message(FATAL_ERROR "El guion previo ha acabado con estado ${estado_previo}")
endif()
configure_file(${carpeta_guion}/recupera.xml ${PROGRAMA_COPIA}/ficheros/temp/12345678Z_20101A2.xml COPYONLY)
