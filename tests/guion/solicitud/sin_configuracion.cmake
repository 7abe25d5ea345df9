file(REMOVE ${PROGRAMA_COPIA}/conf.xml)
