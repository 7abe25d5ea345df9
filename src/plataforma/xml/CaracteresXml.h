#pragma once

#include <QString>

namespace plataforma {

// El texto como lo puede llevar un documento XML. Lo que XML 1.0 no admite,
// ni siquiera como referencia (los caracteres de control salvo el tabulador
// y los saltos de línea, U+FFFE, U+FFFF y la mitad suelta de un par
// sustituto), no llega: el tabulador vertical y el salto de página quedan
// como blancos, para que no se junten las palabras que separaban, y los
// demás se quitan. Un texto sin nada de eso vuelve tal cual.
QString TextoXml(const QString& texto);

} // namespace plataforma
