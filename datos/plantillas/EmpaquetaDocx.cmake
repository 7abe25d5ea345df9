# Arma un documento (zip de Office Open XML) a partir de las partes comunes y
# del cuerpo escrito en XML legible. Se ejecuta con "cmake -P" dentro de la
# carpeta de trabajo, que queda con las partes tal como van en el zip.
#
#   -DCOMUN=carpeta de las partes comunes
#   -DCUERPO=fuente del cuerpo (word/document.xml con las abreviaturas de abajo)
#   -DDESTINO=fichero que se crea
#   -DTIPO=plantilla|documento
#   -DTITULO=título del documento
#   -DMARCAS=ON|OFF   los párrafos <marca letra="X"/> llevan "-&X&-" o quedan vacíos
#
# Abreviaturas del cuerpo, para que la fuente se pueda leer:
#   <campo nombre="N"/>            campo de formulario de texto
#   <casilla nombre="N"/>          casilla de verificación
#   <texto>t</texto>, <negrita>t</negrita>
#   <p estilo="E">t</p>, <p estilo="E">...</p>, <p estilo="E"/>, <p>t</p>, <p>...</p>, <p/>
#   <tabla>, <rejilla>, <columna ancho="N"/>, <fila [alto="N"]>,
#   <celda ancho="N" [une="M"] [fondo="RRGGBB"]>
#   <marca letra="X" [estilo="E"]/>  párrafo de la marca de continuación
cmake_minimum_required(VERSION 3.25)

file(GLOB_RECURSE viejos LIST_DIRECTORIES false "${CMAKE_CURRENT_BINARY_DIR}/*")
if(viejos)
  file(REMOVE ${viejos})
endif()
file(COPY "${COMUN}/" DESTINATION "${CMAKE_CURRENT_BINARY_DIR}")

if(TIPO STREQUAL "plantilla")
  set(tipo "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml")
else()
  set(tipo "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml")
endif()
file(READ "[Content_Types].xml" tipos)
string(REPLACE "@TIPO_DOCUMENTO@" "${tipo}" tipos "${tipos}")
file(WRITE "[Content_Types].xml" "${tipos}")
file(READ "docProps/core.xml" core)
string(REPLACE "@TITULO@" "${TITULO}" core "${core}")
file(WRITE "docProps/core.xml" "${core}")

file(READ "${CUERPO}" x)
set(w "http://schemas.openxmlformats.org/wordprocessingml/2006/main")
# Un campo de texto vacío muestra cinco espacios, como en el procesador.
string(REGEX REPLACE "<campo nombre=\"([^\"]+)\"/>"
  "<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"\\1\"/><w:enabled/><w:calcOnExit w:val=\"0\"/><w:textInput/></w:ffData></w:fldChar></w:r><w:r><w:instrText xml:space=\"preserve\"> FORMTEXT </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t xml:space=\"preserve\">     </w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
  x "${x}")
string(REGEX REPLACE "<casilla nombre=\"([^\"]+)\"/>"
  "<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"\\1\"/><w:enabled/><w:calcOnExit w:val=\"0\"/><w:checkBox><w:sizeAuto/><w:default w:val=\"0\"/></w:checkBox></w:ffData></w:fldChar></w:r><w:r><w:instrText xml:space=\"preserve\"> FORMCHECKBOX </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
  x "${x}")
string(REGEX REPLACE "<texto>([^<]*)</texto>" "<w:r><w:t xml:space=\"preserve\">\\1</w:t></w:r>" x "${x}")
string(REGEX REPLACE "<negrita>([^<]*)</negrita>" "<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">\\1</w:t></w:r>" x "${x}")
string(REGEX REPLACE "<p estilo=\"([^\"]+)\">([^<]*)</p>" "<w:p><w:pPr><w:pStyle w:val=\"\\1\"/></w:pPr><w:r><w:t xml:space=\"preserve\">\\2</w:t></w:r></w:p>" x "${x}")
string(REGEX REPLACE "<p estilo=\"([^\"]+)\">" "<w:p><w:pPr><w:pStyle w:val=\"\\1\"/></w:pPr>" x "${x}")
string(REGEX REPLACE "<p>([^<]+)</p>" "<w:p><w:r><w:t xml:space=\"preserve\">\\1</w:t></w:r></w:p>" x "${x}")
string(REGEX REPLACE "<p estilo=\"([^\"]+)\"/>" "<w:p><w:pPr><w:pStyle w:val=\"\\1\"/></w:pPr></w:p>" x "${x}")
string(REPLACE "<p/>" "<w:p/>" x "${x}")
string(REPLACE "<p>" "<w:p>" x "${x}")
string(REPLACE "</p>" "</w:p>" x "${x}")
string(REPLACE "<tabla>" "<w:tbl><w:tblPr><w:tblStyle w:val=\"Rejilla\"/><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblLayout w:type=\"fixed\"/></w:tblPr>" x "${x}")
string(REPLACE "</tabla>" "</w:tbl>" x "${x}")
string(REPLACE "<rejilla>" "<w:tblGrid>" x "${x}")
string(REPLACE "</rejilla>" "</w:tblGrid>" x "${x}")
string(REGEX REPLACE "<columna ancho=\"([0-9]+)\"/>" "<w:gridCol w:w=\"\\1\"/>" x "${x}")
string(REGEX REPLACE "<fila alto=\"([0-9]+)\">" "<w:tr><w:trPr><w:cantSplit/><w:trHeight w:val=\"\\1\"/></w:trPr>" x "${x}")
string(REPLACE "<fila>" "<w:tr><w:trPr><w:cantSplit/></w:trPr>" x "${x}")
string(REPLACE "</fila>" "</w:tr>" x "${x}")
string(REGEX REPLACE "<celda ancho=\"([0-9]+)\" une=\"([0-9]+)\" fondo=\"([0-9A-F]+)\">"
  "<w:tc><w:tcPr><w:tcW w:w=\"\\1\" w:type=\"dxa\"/><w:gridSpan w:val=\"\\2\"/><w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"\\3\"/></w:tcPr>" x "${x}")
string(REGEX REPLACE "<celda ancho=\"([0-9]+)\" une=\"([0-9]+)\">"
  "<w:tc><w:tcPr><w:tcW w:w=\"\\1\" w:type=\"dxa\"/><w:gridSpan w:val=\"\\2\"/></w:tcPr>" x "${x}")
string(REGEX REPLACE "<celda ancho=\"([0-9]+)\" fondo=\"([0-9A-F]+)\">"
  "<w:tc><w:tcPr><w:tcW w:w=\"\\1\" w:type=\"dxa\"/><w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"\\2\"/></w:tcPr>" x "${x}")
string(REGEX REPLACE "<celda ancho=\"([0-9]+)\">"
  "<w:tc><w:tcPr><w:tcW w:w=\"\\1\" w:type=\"dxa\"/></w:tcPr>" x "${x}")
string(REPLACE "</celda>" "</w:tc>" x "${x}")
if(MARCAS)
  string(REGEX REPLACE "<marca letra=\"([A-Z])\" estilo=\"([^\"]+)\"/>"
    "<w:p><w:pPr><w:pStyle w:val=\"\\2\"/></w:pPr><w:r><w:t>-&amp;\\1&amp;-</w:t></w:r></w:p>" x "${x}")
  string(REGEX REPLACE "<marca letra=\"([A-Z])\"/>" "<w:p><w:r><w:t>-&amp;\\1&amp;-</w:t></w:r></w:p>" x "${x}")
else()
  string(REGEX REPLACE "<marca letra=\"([A-Z])\" estilo=\"([^\"]+)\"/>" "<w:p><w:pPr><w:pStyle w:val=\"\\2\"/></w:pPr></w:p>" x "${x}")
  string(REGEX REPLACE "<marca letra=\"([A-Z])\"/>" "<w:p/>" x "${x}")
endif()
if(x MATCHES "<(campo|casilla|texto|negrita|p|tabla|rejilla|columna|fila|celda|marca)[ >/]")
  message(FATAL_ERROR "Queda una abreviatura sin traducir en ${CUERPO}: ${CMAKE_MATCH_0}")
endif()
file(MAKE_DIRECTORY word)
file(WRITE "word/document.xml" "${x}")

file(GLOB_RECURSE partes LIST_DIRECTORIES false RELATIVE "${CMAKE_CURRENT_BINARY_DIR}" "${CMAKE_CURRENT_BINARY_DIR}/*")
list(SORT partes)
file(ARCHIVE_CREATE OUTPUT "${DESTINO}" PATHS ${partes} FORMAT zip)
