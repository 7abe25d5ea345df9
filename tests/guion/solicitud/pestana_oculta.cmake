# La pestaña de las Vacantes no se muestra.
file(READ ${PROGRAMA_COPIA}/conf.xml conf)
string(REPLACE "<NombreTab>Vacantes</NombreTab>\n    <Visibilidad>S</Visibilidad>"
               "<NombreTab>Vacantes</NombreTab>\n    <Visibilidad>N</Visibilidad>" conf "${conf}")
file(WRITE ${PROGRAMA_COPIA}/conf.xml "${conf}")
