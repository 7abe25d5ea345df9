#pragma once

#include <QString>

// Lo que la herramienta de guiones dice: cada línea en UTF-8, entera y al
// momento, porque el proceso puede acabar en cualquier punto del guion.
namespace Salida {

// Una línea en la salida estándar.
void Escribe(const QString& linea);
// Una línea en la salida de errores.
void Avisa(const QString& linea);

// El texto en una sola línea: cada salto de línea (CR LF, LF o CR) pasa a "\n".
QString EnUnaLinea(QString texto);

// Acaba el proceso con ese estado, después de que las impresiones en curso
// hayan dejado su PDF.
[[noreturn]] void Termina(int estado);

} // namespace Salida
