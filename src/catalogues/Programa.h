#pragma once

#include <QString>

// Datos del propio programa: su carpeta y su versión.
namespace Programa {

// Carpeta del ejecutable, sin barra final. Las pruebas fijan otra.
QString Carpeta();
// Una cadena vacía repone la carpeta del ejecutable.
void FijaCarpeta(const QString& carpeta);

constexpr int kVersionMayor = 1;
constexpr int kVersionMenor = 2;
constexpr int kVersionRevision = 2;

// "1.2.2": mayor, menor y revisión como números decimales.
QString Version();

} // namespace Programa
